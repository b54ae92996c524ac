// The road generator over thousands of seeded builds at every map level, with the
// hero running, standing, riding and the level waiting for super mode in turn:
// what every piece laid must keep to, whatever the draws.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MapLayerFixture.h"
#include "stage/actions/Actions.h"
#include "stage/skeletal/Armature.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerTables.h"

namespace {

enum class Phase { Run, Stand, Attack, Car, Plane, WaitForSuperMode };

constexpr int kFramesPerLevel = 3000;
constexpr float kTolerance = 0.05f;

class KXMapLayerGenerationTest : public maptest::MapLayerFixture {
protected:
    void SetUp() override {
        MapLayerFixture::SetUp();
        // The run stays frozen: the level is stepped by its own update only, as the
        // tutorial does, so neither the hero nor the enemies act on their own.
        buildLevel();
        stage::GameRandom::get().seed(20261227);
        // No enemy is laid on a segment in super mode, so they do not pile up.
        control()->setIsInSuperMode(true);
        // Every piece of the start counts as seen.
        for (KXRoad* road : roads())
            road->setUserInt(1);
    }

    void enter(Phase phase) {
        KXActor* h = hero();
        h->setActorState(phase == Phase::Stand    ? HERO_STAND
                         : phase == Phase::Attack ? HERO_ATTACK
                                                  : HERO_RUN);
        h->setAttackState(phase == Phase::Attack ? ATTACK_4 : ATTACK_NONE);
        h->setIsInCar(phase == Phase::Car);
        h->setIsInPlane(phase == Phase::Plane);
        map()->setWaitForSuperMode(phase == Phase::WaitForSuperMode);
    }

    // The pieces laid since the last call, in the order laid.
    static std::vector<KXRoad*> newPieces() {
        std::vector<KXRoad*> found;
        for (KXRoad* road : roads())
            if (road->getUserInt() == 0) {
                road->setUserInt(1);
                found.push_back(road);
            }
        return found;
    }
};

TEST_F(KXMapLayerGenerationTest, EveryBuildKeepsTheRoadsRules) {
    std::mt19937 phases(7);
    std::uniform_int_distribution<int> phaseLength(10, 80);
    std::discrete_distribution<int> pickPhase({60, 8, 8, 8, 8, 8});
    std::uniform_real_distribution<float> speed(600, 1000);

    stage::RefPtr<KXRoad> previous;       // the last piece laid
    stage::RefPtr<KXRoad> previousTable;  // the last piece the level's table chose
    int tablePieces = 0, gaps = 0, rows = 0, overlaps34 = 0, overlaps45 = 0;

    for (int level = 0; level < kMapLevelCount; ++level) {
        map()->setBossLevel(level);
        int left = 0;
        Phase phase = Phase::Run;
        for (int frame = 0; frame < kFramesPerLevel; ++frame) {
            if (left-- <= 0) {
                phase = static_cast<Phase>(pickPhase(phases));
                left = phaseLength(phases);
                enter(phase);
                map()->setSpeed(speed(phases));
            }
            // The stage stays; now and then a long frame.
            map()->setLength(static_cast<float>(level) * 32000 + 10);
            const float dt = frame % 97 == 0 ? 0.25f : kFrame;
            const float edgeBefore = map()->getLeftLine() - map()->updateMoveGapWithHeroState(dt);
            map()->update(dt);
            ASSERT_EQ(map()->getMapLevel(), level);
            ASSERT_GT(map()->getLeftLine(), 800) << "level " << level << " frame " << frame;

            const std::vector<KXRoad*> laid = newPieces();
            if (laid.empty() && map()->getLeftLine() > edgeBefore + 1) ++rows;
            const bool fromTable = phase != Phase::Car && phase != Phase::Plane;
            for (KXRoad* piece : laid) {
                const bool gap = piece->getType() == BOX_BLANK;
                if (previous) {
                    // Segments overlap the piece before by 34 (45 on the plane ride); a
                    // gap's neighbour starts where it ends, a row of blocks leaves a hole.
                    const float overlap = rightEnd(previous.get()) - leftEnd(piece);
                    const bool ok = std::fabs(overlap - 34) < kTolerance ||
                                    std::fabs(overlap - 45) < kTolerance || overlap < kTolerance;
                    EXPECT_TRUE(ok) << "overlap " << overlap << " level " << level << " frame " << frame;
                    overlaps34 += std::fabs(overlap - 34) < kTolerance;
                    overlaps45 += std::fabs(overlap - 45) < kTolerance;
                }
                previous = piece;
                if (!fromTable) continue;
                ++tablePieces;
                gaps += gap;
                if (previousTable) {
                    EXPECT_NE(piece->getHightLine(), previousTable->getHightLine())
                        << "level " << level << " frame " << frame;
                    // The gaps forced while the level waits for super mode come in rows.
                    if (phase != Phase::WaitForSuperMode) {
                        EXPECT_FALSE(gap && previousTable->getType() == BOX_BLANK)
                            << "two table gaps, level " << level << " frame " << frame;
                    }
                }
                previousTable = piece;
            }
        }
    }
    // The soak went through every kind of piece.
    EXPECT_GT(tablePieces, 1000);
    EXPECT_GT(gaps, 100);
    EXPECT_GT(rows, 20);
    EXPECT_GT(overlaps34, 500);
    EXPECT_GT(overlaps45, 20);
}

TEST_F(KXMapLayerGenerationTest, NoTableGapIsLaidWhileTheHeroIsAboutToLand) {
    // About to land: a flight runs and its warning blink (tag 18 on the armature) too.
    hero()->setIsFlying(true);
    if (stage::Armature* armature = hero()->getArmature()) {
        stage::Action* blink = stage::DelayTime::create(1000);
        blink->setTag(18);
        armature->runAction(blink);
    }
    if (!hero()->getIsWillLand()) GTEST_SKIP() << "waits for the hero's flight (getIsWillLand)";
    enter(Phase::Run);
    hero()->setActorState(HERO_FLY);
    int pieces = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        map()->setLength(5 * 32000 + 10);
        map()->setBossLevel(5);
        map()->update(kFrame);
        for (KXRoad* piece : newPieces()) {
            ++pieces;
            EXPECT_NE(piece->getType(), BOX_BLANK) << frame;
        }
    }
    EXPECT_GT(pieces, 100);
}

}  // namespace
