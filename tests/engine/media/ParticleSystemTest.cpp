/*
 * Runs particle systems frame by frame at 70 frames per second and checks emission, lifetime,
 * removal and repeatability. Values come from a generated property list. A system emits at
 * maxParticles ÷ life until its duration ends or it is stopped, then counts as finished once its
 * last particles have died. With auto-remove on, it then leaves its parent, and a reset starts it
 * again. Time advances only while the system is in a running tree.
 */
#include "stage/media/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "stage/base/RefList.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameRandom.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

// The emitter values that the tests vary; the rest are fixed in the list text. A duration of −1
// means emission without end.
struct ListValues {
    float duration = 0.5f;
    float life = 1.0f;
    float lifeVariance = 0.25f;
    int maxParticles = 40;
};

std::string particleList(const ListValues& v) {
    // snprintf never writes past this buffer, but a longer list would be cut off and no longer
    // parse, so enlarge it when adding keys.
    char text[1024];
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<plist version=\"1.0\"><dict>"
                  "<key>duration</key><real>%g</real>"
                  "<key>particleLifespan</key><real>%g</real>"
                  "<key>particleLifespanVariance</key><real>%g</real>"
                  "<key>maxParticles</key><integer>%d</integer>"
                  "<key>textureFileName</key><string>spark.png</string>"
                  "<key>emitterType</key><integer>0</integer>"
                  "<key>sourcePositionVariancex</key><real>10</real>"
                  "<key>sourcePositionVariancey</key><real>4</real>"
                  "<key>speed</key><real>120</real>"
                  "<key>angle</key><real>90</real>"
                  "<key>startParticleSize</key><real>16</real>"
                  "</dict></plist>\n",
                  v.duration, v.life, v.lifeVariance, v.maxParticles);
    return text;
}

class ParticleSystemTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        holder = Node::create();
        scene->addChild(holder);
    }

    // The file must be registered before create reads it. Calls share one default name, so each
    // call puts its own values under that name first.
    ParticleSystem* makeSystem(const ListValues& values, const std::string& name = "fx/burst.plist") {
        FileUtils::get().addVirtualFile(name, particleList(values));
        return ParticleSystem::create(name);
    }

    // Frames until the system has left its parent (or the limit).
    int framesUntilOrphan(ParticleSystem* system, int limit = 2000) {
        // Frames count from 1, so the result is the number of steps taken, including the one in
        // which the system left. The system must have a parent beforehand, or the first frame
        // would already count as its exit.
        for (int frame = 1; frame <= limit; ++frame) {
            stepFrames(1);
            if (system->getParent() == nullptr) return frame;
        }
        // −1 can't match an expected frame count, so a system that never leaves fails the test
        // instead of hanging it.
        return -1;
    }

    Node* holder = nullptr;
};

TEST_F(ParticleSystemTest, ReadsTheEmitterValuesOfItsList) {
    ParticleSystem* system = makeSystem({0.5f, 2.0f, 0.5f, 60});
    ASSERT_NE(system, nullptr);

    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(system->getConfig().life, 2.0f);
    EXPECT_FLOAT_EQ(system->getConfig().lifeVariance, 0.5f);
    EXPECT_EQ(system->getTotalParticles(), 60);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 30.0f);  // maxParticles ÷ life
    // The list names just "spark.png"; the path is resolved against the folder of the list itself.
    EXPECT_EQ(system->getTextureFile(), "fx/spark.png");
    EXPECT_FLOAT_EQ(system->getConfig().speed, 120.0f);
    EXPECT_TRUE(system->isActive());
    EXPECT_FALSE(system->isAutoRemoveOnFinish());
}

TEST_F(ParticleSystemTest, EmitsAtMaxParticlesOverLifeForItsDurationOnly) {
    struct Case {
        ListValues values;
        int frames;
        std::uint64_t emitted;
        std::size_t alive;
    };
    // In the second row 140 frames are 2 s, so 20 particles were emitted and the first 10 have
    // outlived their 1 s. In the last row 35 frames are 0.5 s: 100 per second for 0.3 s gives 30,
    // all still within their life.
    const Case cases[] = {
        {{-1, 2.0f, 0, 20}, 70, 10, 10},     // 10 per second, forever
        {{-1, 1.0f, 0, 10}, 140, 20, 10},    // alive never exceeds maxParticles
        {{0.5f, 0.5f, 0, 20}, 70, 20, 0},    // 0.5 s of 40 per second, all dead after 1 s
        {{0.3f, 1.0f, 0, 100}, 35, 30, 30},  // stops emitting after 0.3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.duration);
        RefPtr<ParticleSystem> system = makeSystem(c.values);
        holder->addChild(system.get());
        stepFrames(c.frames);
        EXPECT_EQ(system->getEmittedCount(), c.emitted);
        EXPECT_EQ(system->getParticleCount(), c.alive);
        EXPECT_LE(system->getParticleCount(), static_cast<std::size_t>(c.values.maxParticles));
        // Without this the endless systems would go on running under holder during the later
        // cases.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, BurstFinishesAtEndOfEmissionPlusLongestLifeAndLeavesItsParent) {
    // duration 0.5 + life 1.0 + variance 0.25 = 1.75 game seconds.
    struct Case {
        float timeScale;
        int frames;
    };
    for (const Case& c : {Case{1.0f, 123}, Case{0.5f, 245}}) {  // ceil(1.75 × 70 / scale)
        SCOPED_TRACE(c.timeScale);
        // The time scale slows game time, not the frames: at 0.5 each frame advances half as far,
        // so the same 1.75 s takes twice as many frames.
        director().getScheduler().setTimeScale(c.timeScale);
        // Auto-remove drops the parent's hold on the system, and this reference keeps it alive for
        // the checks after it has left.
        RefPtr<ParticleSystem> system = makeSystem({0.5f, 1.0f, 0.25f, 40});
        system->setAutoRemoveOnFinish(true);
        holder->addChild(system.get());

        EXPECT_EQ(framesUntilOrphan(system.get()), c.frames);
        EXPECT_FALSE(system->isActive());
        EXPECT_TRUE(system->isFinished());
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_FALSE(system->isRunning());
        // The end is noticed only on a frame, so elapsed time may overshoot: 123 frames are about
        // 1.757 s.
        EXPECT_NEAR(system->getElapsed(), 1.75, 1.0 / 70 / c.timeScale);
    }
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedBurstStaysWithItsParent) {
    ParticleSystem* system = makeSystem({0.2f, 0.3f, 0, 10});
    holder->addChild(system);
    // 70 frames are 1 s, well past the end at 0.2 + 0.3 = 0.5 s.
    stepFrames(70);

    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), holder);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheLiveParticlesFinishTheirLives) {
    RefPtr<ParticleSystem> system = makeSystem({-1, 1.0f, 0.2f, 50});
    system->setAutoRemoveOnFinish(true);
    holder->addChild(system.get());
    stepFrames(70);
    const std::uint64_t emitted = system->getEmittedCount();
    const std::size_t alive = system->getParticleCount();
    // Enough particles must be alive at the stop for the later drop to be visible.
    ASSERT_GT(alive, 30u);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Half a second is shorter than the shortest life of 0.8 s, so the newest particles are still
    // alive while the oldest have died. The system must stay with its parent until they are gone
    // too.
    stepFrames(35);
    EXPECT_EQ(system->getEmittedCount(), emitted);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LT(system->getParticleCount(), alive);
    EXPECT_EQ(system->getParent(), holder);

    // Together with the 35 frames before, this makes 85 frames, about 1.21 s, just past the
    // longest life.
    stepFrames(50);  // 1.2 s (longest life) after the stop
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, ResetStartsANewEmissionFromItsBeginning) {
    ParticleSystem* system = makeSystem({0.2f, 0.3f, 0, 10});
    holder->addChild(system);
    stepFrames(70);
    ASSERT_TRUE(system->isFinished());

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getEmittedCount(), 0u);
    stepFrames(14);                            // 0.2 s
    // 33.3 × 0.2 is 6.67, and only whole particles are emitted, so the count is 6.
    EXPECT_EQ(system->getEmittedCount(), 6u);  // 0.2 s of 33.3 per second
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleSystemTest, AStoppedPooledSystemIsFiredByAddAndResetAndFreedAgainWhenDone) {
    RefPtr<RefList<ParticleSystem>> pool = RefList<ParticleSystem>::create();
    ParticleSystem* system = makeSystem({0.1f, 0.4f, 0.1f, 20});
    // A system is active from creation, so it is stopped before it goes into the pool.
    system->stopSystem();
    system->setAutoRemoveOnFinish(true);
    // The rate is 20 ÷ 0.4 = 50, so this cap is not applied; the last check confirms that 50 also
    // survives both bursts.
    if (system->getEmissionRate() > 80) system->setEmissionRate(80);
    pool->append(system);
    stepFrames(1);  // only the pool holds it now

    for (int burst = 0; burst < 2; ++burst) {
        SCOPED_TRACE(burst);
        // The second round reuses the same system, which works because auto-remove has taken it
        // off holder by then. The pool's reference keeps it alive in between.
        holder->addChild(system, 50);
        system->setPosition(Vec2(100, 200));
        system->resetSystem();
        stepFrames(10);
        EXPECT_EQ(system->getParent(), holder);
        EXPECT_GT(system->getParticleCount(), 0u);
        // The 10 frames already stepped and these 32 make 42, which is 0.6 s × 70. An equal count
        // in both rounds shows that reset clears the elapsed time.
        EXPECT_EQ(framesUntilOrphan(system), 32);  // 0.1 + 0.4 + 0.1 = 0.6 s: 42 frames in all
    }
    EXPECT_EQ(system->getEmissionRate(), 50.0f);
}

TEST_F(ParticleSystemTest, FreezesWithItsTreeAndRunsAgainAfterCleanupAndReAdd) {
    RefPtr<ParticleSystem> system = makeSystem({-1, 1.0f, 0, 20});
    holder->addChild(system.get());
    stepFrames(35);
    const double elapsed = system->getElapsed();

    // The qualified call skips virtual dispatch and runs the base handler directly. The system
    // below holder must freeze with it, although it is never removed.
    holder->Node::onExit();  // a freeze through the base leave handler
    stepFrames(35);
    EXPECT_DOUBLE_EQ(system->getElapsed(), elapsed);
    holder->Node::onEnter();
    stepFrames(35);
    EXPECT_GT(system->getElapsed(), elapsed);

    // Removal with cleanup must not end the system for good: once it is added again, its time goes
    // on from where it stopped and does not restart.
    system->removeFromParent(true);
    const double removedAt = system->getElapsed();
    stepFrames(10);
    EXPECT_DOUBLE_EQ(system->getElapsed(), removedAt);
    scene->addChild(system.get());
    stepFrames(10);
    EXPECT_NEAR(system->getElapsed(), removedAt + 10.0 / 70, 1e-4);
}

TEST_F(ParticleSystemTest, IsDeterministicAndNeverDrawsFromTheGameGenerator) {
    GameRandom::reset();
    GameRandom::get().seed(1234);
    // The state is taken before the systems are created, so a draw during creation would be
    // noticed as well as one during the frames.
    const std::uint64_t state = GameRandom::get().state();

    // Two systems with equal values must match particle by particle, so neither may depend on
    // random state that the other has advanced.
    ParticleSystem* first = makeSystem({-1, 1.0f, 0.5f, 30});
    ParticleSystem* second = makeSystem({-1, 1.0f, 0.5f, 30});
    holder->addChild(first);
    holder->addChild(second);
    stepFrames(50);

    ASSERT_EQ(first->getParticleCount(), second->getParticleCount());
    ASSERT_GT(first->getParticleCount(), 0u);
    for (std::size_t i = 0; i < first->getParticleCount(); ++i) {
        EXPECT_EQ(first->getParticles()[i].position, second->getParticles()[i].position);
        EXPECT_EQ(first->getParticles()[i].life, second->getParticles()[i].life);
    }
    // The lives spread over life ± variance.
    float shortest = 10, longest = 0;
    // The starting values 10 and 0 lie outside the possible range of 0.5 to 1.5, so the first
    // particle replaces both.
    for (const Particle& p : first->getParticles()) {
        shortest = std::min(shortest, p.life);
        longest = std::max(longest, p.life);
    }
    EXPECT_GE(shortest, 0.5f);
    EXPECT_LE(longest, 1.5f);
    // Without this check, lives that were all equal would pass the range checks above.
    EXPECT_GT(longest - shortest, 0.3f);
    EXPECT_EQ(GameRandom::get().state(), state);
}

TEST_F(ParticleSystemTest, AMissingOrDamagedListGivesAnEmptySystemAndALogLine) {
    // The text breaks off after a key, so the file exists but is no complete list.
    FileUtils::get().addVirtualFile("fx/damaged.plist", "<plist><dict><key>duration</key>");
    for (const char* name : {"fx/missing.plist", "fx/damaged.plist"}) {
        SCOPED_TRACE(name);
        clearLog();
        RefPtr<ParticleSystem> system = ParticleSystem::create(name);
        ASSERT_NE(system.get(), nullptr);
        EXPECT_TRUE(logged(name));
        EXPECT_FALSE(system->isActive());
        system->setAutoRemoveOnFinish(true);
        holder->addChild(system.get());
        // An empty system counts as finished at once, so with auto-remove on, a single frame takes
        // it off its parent.
        stepFrames(1);
        EXPECT_EQ(system->getEmittedCount(), 0u);
        EXPECT_EQ(system->getParent(), nullptr);
    }
}

TEST_F(ParticleSystemTest, EmissionRateCanBeCappedAndNeverGoesNegative) {
    ParticleSystem* system = makeSystem({-1, 0.5f, 0, 100});  // 200 per second
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 200.0f);
    system->setEmissionRate(80);
    holder->addChild(system);
    stepFrames(35);
    // The cap replaces the rate derived from the list: 80 × 0.5 s = 40, where 200 per second would
    // have given 100.
    EXPECT_EQ(system->getEmittedCount(), 40u);

    // A negative rate becomes 0, which halts emission while the duration is still endless, so the
    // count stays at 40.
    system->setEmissionRate(-5);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 0.0f);
    stepFrames(35);
    EXPECT_EQ(system->getEmittedCount(), 40u);
}

}  // namespace
}  // namespace stage
