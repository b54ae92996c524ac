// Timers and per-frame updates of the game clock: the order inside a frame, the
// interval rules, and registering or removing timers from inside callbacks.

#include "stage/core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CoreProbes.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

class SchedulerTest : public HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
        log.clear();
    }

    Probe* addProbe(const std::string& name) {
        Probe* probe = Probe::make(name, &log);
        scene->addChild(probe);
        log.clear();  // only what happens after the add matters here
        return probe;
    }

    // Frames (1-based) at which `probe` ticked during `frames` frames of `dt`.
    static std::vector<int> tickFrames(Probe* probe, int frames, float dt,
                                       std::vector<float>* dts = nullptr) {
        std::vector<int> fired;
        for (int frame = 1; frame <= frames; ++frame) {
            int before = probe->ticks;
            director().step(dt);
            if (probe->ticks != before) {
                fired.push_back(frame);
                if (dts) dts->push_back(probe->lastDt);
            }
        }
        return fired;
    }

    Scene* scene = nullptr;
    EventLog log;
};

TEST_F(SchedulerTest, FrameRunsUpdatesInRegistrationOrderThenTimersByTargetOfFirstTimer) {
    Probe* a = addProbe("a");
    Probe* b = addProbe("b");
    Probe* c = addProbe("c");
    a->scheduleUpdate();
    c->scheduleUpdate();
    b->scheduleUpdate();
    // b registers a timer first, so all of b's timers come before a's.
    b->schedule(&Probe::tick);
    a->schedule(&Probe::tick);
    b->schedule(&Probe::tock);
    a->scheduleUpdate();  // a second registration changes nothing

    stepFrames(1);
    EXPECT_EQ(log, (EventLog{"a.update", "c.update", "b.update", "b.tick", "b.tock", "a.tick"}));
}

TEST_F(SchedulerTest, ATimerScheduledLaterKeepsItsTargetsPlaceInTheOrder) {
    struct Case {
        const char* name;
        // Registers a's timers before b's, then during the first frame a's second one.
        std::function<void(Probe* a, Probe* b)> schedule;
        EventLog secondFrame;
    };
    const std::vector<Case> cases = {
        {"from a timer of a later target",
         [](Probe* a, Probe* b) {
             a->schedule(&Probe::tick);
             b->schedule(&Probe::tick);
             b->onTick = [a](float) { a->schedule(&Probe::tock); };
         },
         {"a.tick", "a.tock", "b.tick"}},
        {"from a per-frame update",
         [](Probe* a, Probe* b) {
             a->schedule(&Probe::tick);
             b->schedule(&Probe::tick);
             b->scheduleUpdate();
             b->onUpdate = [a](float) { a->schedule(&Probe::tock); };
         },
         {"b.update", "a.tick", "a.tock", "b.tick"}},
        // Its last firing is on the stack: the target has not left the order yet.
        {"from a one-shot ending",
         [](Probe* a, Probe* b) {
             a->scheduleOnce(&Probe::tick, 0);
             b->schedule(&Probe::tick);
             a->onTick = [a](float) { a->schedule(&Probe::tock); };
         },
         {"a.tock", "b.tick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* a = addProbe("a");
        Probe* b = addProbe("b");
        c.schedule(a, b);
        stepFrames(1);
        log.clear();
        stepFrames(1);
        EXPECT_EQ(log, c.secondFrame);
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(SchedulerTest, ATargetWhoseTimersAllEndedRegistersAgainAtTheEnd) {
    Probe* a = addProbe("a");
    Probe* b = addProbe("b");
    a->scheduleOnce(&Probe::tick, 0);
    b->schedule(&Probe::tick);
    stepFrames(1);
    a->schedule(&Probe::tock);
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, (EventLog{"b.tick", "a.tock"}));
}

TEST_F(SchedulerTest, IntervalTimersFollowTheAccumulationRules) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        float dt;
        int frames;
        std::vector<int> firedAt;
        float firstDt;
    };
    const std::vector<Case> cases = {
        // The sum restarts at 0 after a firing: no leftover is carried over.
        {"restart at zero", 0.1f, kRepeatForever, 0, 0.07f, 6, {2, 4, 6}, 0.14f},
        // A long frame fires once, with the whole accumulated time.
        {"one firing per frame", 0.1f, kRepeatForever, 0, 0.35f, 3, {1, 2, 3}, 0.35f},
        // Exact multiples fire on time despite float sums of 1/70.
        {"one second at 70 fps", 1.0f, kRepeatForever, 0, 1.0f / 70, 141, {70, 140}, 1.0f},
        // 0.1 gc s at 1.05 × 1/70 s per frame takes 7 frames.
        {"0.1 s at 0.015 s frames", 0.1f, kRepeatForever, 0, 0.015f, 14, {7, 14}, 0.105f},
        {"every frame", 0, kRepeatForever, 0, 0.02f, 3, {1, 2, 3}, 0.02f},
        // First after the delay, then every interval; repeat 2 means three firings.
        {"delay then repeat", 1.0f, 2, 0.5f, 0.25f, 16, {2, 6, 10}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* probe = addProbe("p");
        probe->schedule(&Probe::tick, c.interval, c.repeat, c.delay);
        std::vector<float> dts;
        EXPECT_EQ(tickFrames(probe, c.frames, c.dt, &dts), c.firedAt);
        ASSERT_FALSE(dts.empty());
        EXPECT_NEAR(dts.front(), c.firstDt, 1e-4);
        probe->removeFromParent();
    }
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelayAndNeverAtOnce) {
    Probe* probe = addProbe("p");
    probe->scheduleOnce(&Probe::tick, 0.1f);
    EXPECT_EQ(tickFrames(probe, 10, 0.03f), (std::vector<int>{4}));
    EXPECT_FALSE(probe->isScheduled(&Probe::tick));

    Probe* immediate = addProbe("q");
    immediate->scheduleOnce(&Probe::tick, 0);
    EXPECT_EQ(immediate->ticks, 0);
    EXPECT_EQ(tickFrames(immediate, 3, 0.03f), (std::vector<int>{1}));
}

TEST_F(SchedulerTest, ReschedulingChangesTheIntervalWithoutDuplicating) {
    Probe* probe = addProbe("p");
    probe->schedule(&Probe::tick, 1.0f);
    probe->schedule(&Probe::tick, 0.1f);
    EXPECT_EQ(tickFrames(probe, 4, 0.05f), (std::vector<int>{2, 4}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndLaterSiblings) {
    Probe* probe = addProbe("p");
    probe->schedule(&Probe::tick);
    probe->schedule(&Probe::tock);
    probe->onTick = [probe](float) {
        if (probe->ticks == 2) {
            probe->unschedule(&Probe::tick);
            probe->unschedule(&Probe::tock);    // later in the same frame: must not fire
            probe->unschedule(&Probe::update);  // never scheduled: no-op
        }
    };
    stepFrames(5);
    EXPECT_EQ(probe->ticks, 2);
    EXPECT_EQ(probe->tocks, 1);
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleInsideTheCallbackKeepsTheTimer) {
    Probe* probe = addProbe("p");
    probe->schedule(&Probe::tick, 0.1f);
    probe->onTick = [probe](float) {
        probe->unschedule(&Probe::tick);
        probe->schedule(&Probe::tick, 0.2f);
    };
    EXPECT_EQ(tickFrames(probe, 7, 0.05f), (std::vector<int>{2, 6}));
}

TEST_F(SchedulerTest, RegisteringDuringAFrameRunsFromTheNextFrame) {
    Probe* a = addProbe("a");
    Probe* b = addProbe("b");
    Probe* c = addProbe("c");
    a->scheduleUpdate();
    a->onUpdate = [&](float) {
        b->scheduleUpdate();        // updates registered during phase 2
        b->schedule(&Probe::tick);  // and timers of an update
    };
    a->schedule(&Probe::tick);
    a->onTick = [&](float) { c->schedule(&Probe::tick); };  // timer registered in phase 3

    stepFrames(1);
    EXPECT_EQ(log, (EventLog{"a.update", "a.tick"}));
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, (EventLog{"a.update", "b.update", "a.tick", "b.tick", "c.tick"}));
}

TEST_F(SchedulerTest, UnscheduleAllRemovesTimersAndUpdateButNotActions) {
    Probe* probe = addProbe("p");
    probe->scheduleUpdate();
    probe->schedule(&Probe::tick);
    auto* action = RecorderAction::create(10);
    probe->runAction(action);
    probe->unscheduleAllTimers();
    stepFrames(3);
    EXPECT_EQ(probe->ticks, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(action->progress.size(), 3u);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirAccumulatedTime) {
    Probe* probe = addProbe("p");
    probe->schedule(&Probe::tick, 1.0f);
    stepFrames(2, 0.25f);
    probe->pauseTimersAndActions();
    stepFrames(10, 0.25f);
    EXPECT_EQ(probe->ticks, 0);
    probe->resumeTimersAndActions();
    stepFrames(1, 0.25f);
    EXPECT_EQ(probe->ticks, 0);
    stepFrames(1, 0.25f);
    EXPECT_EQ(probe->ticks, 1);
}

TEST_F(SchedulerTest, SchedulerWorksWithoutTheDirector) {
    // The scheduler is usable on its own: updatePhase opens the frame itself.
    Scheduler standalone;
    RefPtr<Probe> probe(Probe::make("p", &log));
    standalone.schedule(probe.get(), timerFn(&Probe::tick), 0.5f);
    standalone.scheduleUpdate(probe.get(), probe.get());
    for (int i = 0; i < 4; ++i)
        standalone.updatePhase(0.25f);
    EXPECT_EQ(probe->ticks, 2);
    EXPECT_TRUE(standalone.isScheduled(probe.get(), timerFn(&Probe::tick)));
    standalone.pauseTarget(probe.get());
    EXPECT_TRUE(standalone.isTargetPaused(probe.get()));
    for (int i = 0; i < 4; ++i)
        standalone.updatePhase(0.25f);
    EXPECT_EQ(probe->ticks, 2);
    standalone.clear();
    EXPECT_FALSE(standalone.isScheduled(probe.get(), timerFn(&Probe::tick)));
}

}  // namespace
}  // namespace stage::testing
