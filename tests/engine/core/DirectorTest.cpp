// The frame loop: the phases of a frame, the game clock's time scale, scene
// swaps at the next frame, ending, stopping the loop, and resetting.

#include "stage/core/Director.h"

#include <gtest/gtest.h>

#include <thread>

#include "CoreProbes.h"
#include "stage/base/GameThreadQueue.h"
#include "stage/core/ActionManager.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

using SceneProbe = ProbeOf<Scene>;

// Probes in different nodes and scenes write to this one log, so the order of its lines is the
// order of calls across the whole tree. Tests clear it after their setup to drop the lines written
// on entering.
class DirectorTest : public HeadlessEngine {
protected:
    EventLog log;
};

TEST_F(DirectorTest, AFrameRunsActionsThenUpdatesThenTimersThenDrains) {
    SceneProbe* scene = SceneProbe::make("scene", &log);
    runScene(scene);
    Probe* node = Probe::make("node", &log);
    scene->addChild(node);
    // Timer, update and action are set up in the reverse of the order expected below, so the
    // result can only come from the frame's own phases.
    node->schedule(&Probe::tick);
    node->scheduleUpdate();
    node->runAction(CallAction::make([&](Node*) { log.push_back("action"); }));
    bool drained = false;
    // The temporary probe is held by nothing but the pool, so its destructor sets the flag when
    // the pool drains.
    node->onTick = [&](float) { Probe::make("temp", &log)->destroyed = &drained; };
    log.clear();

    stepFrames(1);
    EXPECT_EQ(log, (EventLog{"action", "node.update", "node.tick"}));
    EXPECT_TRUE(drained);  // created in the timer, never added: gone at the frame's end
}

TEST_F(DirectorTest, TimeScaleActsOnActionsAndTimers) {
    runScene(Scene::create());
    Probe* node = Probe::make("node", &log);
    director().getRunningScene()->addChild(node);
    node->schedule(&Probe::tick, 0.1f);
    // Held because the action finishes in the last frame and is read after that.
    RefPtr<RecorderAction> action(RecorderAction::create(0.1f));
    node->runAction(action.get());
    director().getScheduler().setTimeScale(1.05f);

    stepFrames(6);  // 6 × 0.015 = 0.09 gc s; the action's first step advanced it by 0
    EXPECT_EQ(node->ticks, 0);
    // The timer has counted all six frames, 0.09 s, and the action only five of them: 0.075 of 0.1
    // s is 0.75.
    EXPECT_NEAR(action->progress.back(), 0.75f, 1e-4);
    stepFrames(1);
    EXPECT_EQ(node->ticks, 1);
    // The timer passes on the time that really went by since it was scheduled, 7 × 0.015 s, rather
    // than its 0.1 s interval.
    EXPECT_NEAR(node->lastDt, 0.105f, 1e-5);
    EXPECT_NEAR(action->progress.back(), 0.9f, 1e-4);
    stepFrames(1);
    // Seven counted frames make 0.105 s, past the end, and progress is held at exactly 1.
    EXPECT_EQ(action->progress.back(), 1.0f);
}

TEST_F(DirectorTest, SceneSwapsAtTheStartOfTheNextFrame) {
    SceneProbe* first = SceneProbe::make("first", &log);
    runScene(first);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_EQ(log, (EventLog{"first.enter", "first.etdf"}));
    // This timer would fire in the swap frame if the old scene were still there when timers run.
    first->schedule(&SceneProbe::tick);
    int firstTicks = 0;
    first->onTick = [&](float) { ++firstTicks; };
    log.clear();

    bool firstDestroyed = false;
    first->destroyed = &firstDestroyed;
    SceneProbe* second = SceneProbe::make("second", &log);
    // The second scene is not shown yet, so gaining a child records no enter line and the log
    // stays empty until the swap.
    second->addChild(Probe::make("child", &log));
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_EQ(director().getNextScene(), second);
    EXPECT_TRUE(log.empty());

    stepFrames(1);
    // The old scene has left and been cleaned up before the new one enters. Entering goes parent
    // first, and the whole tree has entered before the first etdf line.
    EXPECT_EQ(log, (EventLog{"first.exit", "first.cleanup", "second.enter", "child.enter", "second.etdf",
                             "child.etdf"}));
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_EQ(firstTicks, 0);  // cleaned up before the frame's timers
    EXPECT_TRUE(firstDestroyed);
}

TEST_F(DirectorTest, TheLaterOfTwoReplacementsWinsAndTheEarlierIsNeverEntered) {
    runScene(Scene::create());
    bool loserDestroyed = false;
    SceneProbe* loser = SceneProbe::make("loser", &log);
    loser->destroyed = &loserDestroyed;
    SceneProbe* winner = SceneProbe::make("winner", &log);
    director().replaceScene(loser);
    // Takes the loser's place as the next scene. What still holds the loser is the pool, so it
    // dies at the end of the coming frame.
    director().replaceScene(winner);
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), winner);
    EXPECT_EQ(std::count(log.begin(), log.end(), "loser.enter"), 0);
    EXPECT_TRUE(loserDestroyed);
}

TEST_F(DirectorTest, EndRunsTheLeaveHandlersOnceAtTheNextFrameThenStops) {
    SceneProbe* scene = SceneProbe::make("scene", &log);
    runScene(scene);
    Probe* child = Probe::make("child", &log);
    scene->addChild(child);
    child->schedule(&Probe::tick);
    log.clear();

    // The request comes from inside a running action, whose node is still in use. The teardown
    // therefore waits, and the rest of this frame, including the child's timer, runs as usual.
    child->runAction(CallAction::make([](Node*) { Director::get().end(); }));
    stepFrames(1);
    EXPECT_FALSE(director().isEnded());
    // Read after the frame of the request, to show below that neither the ending frame nor the
    // idle ones after it are counted.
    std::uint64_t frames = director().getTotalFrames();
    stepFrames(3);
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    // The counts come from the log, not from the probes, because the nodes may no longer exist.
    EXPECT_EQ(std::count(log.begin(), log.end(), "scene.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.cleanup"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.tick"), 1);  // only the frame of the request
    EXPECT_EQ(director().getTotalFrames(), frames);
}

TEST_F(DirectorTest, AStoppedLoopDoesNothingUntilRestarted) {
    runScene(Scene::create());
    Probe* node = Probe::make("node", &log);
    director().getRunningScene()->addChild(node);
    node->schedule(&Probe::tick);
    director().stopAnimation();
    stepFrames(5);
    EXPECT_EQ(node->ticks, 0);
    EXPECT_FALSE(director().isAnimating());
    director().startAnimation();
    stepFrames(1);
    // One tick, not six: the frames skipped while stopped are not made up for.
    EXPECT_EQ(node->ticks, 1);
}

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    runScene(Scene::create());
    SceneProbe* next = SceneProbe::make("next", &log);
    // The posted task carries a plain pointer, so this reference keeps the scene alive until the
    // task has run.
    RefPtr<SceneProbe> keep(next);
    std::thread worker(
        [next] { GameThreadQueue::get().post([next] { Director::get().replaceScene(next); }); });
    worker.join();
    // The task is queued by now, but posting must not touch the director from the other thread.
    EXPECT_EQ(director().getNextScene(), nullptr);
    stepFrames(1);
    // Drained before the swap, so the scene it asked for is already shown.
    EXPECT_EQ(director().getRunningScene(), next);
}

TEST_F(DirectorTest, ResetTearsTheRunningSceneDown) {
    SceneProbe* scene = SceneProbe::make("scene", &log);
    runScene(scene);
    director().getScheduler().setTimeScale(0.5f);
    // Left in the queue on purpose: the reset has to throw it away, not run it.
    GameThreadQueue::get().post([&] { log.push_back("stale"); });
    log.clear();
    Director::reset();
    EXPECT_EQ(log, (EventLog{"scene.exit", "scene.cleanup"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getScheduler().getTimeScale(), 1.0f);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    // A task that survived the reset would run in this frame, so the check after it is what proves
    // the queue was emptied.
    stepFrames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stale"), 0);
}

TEST_F(DirectorTest, WindowSizeIsTheDesignSize) {
    EXPECT_EQ(director().getWinSize(), Size(800, 480));
    auto view = std::make_unique<View>("My Game", Rect(0, 0, 1600, 960), 1.0f);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
    director().setView(std::move(view));
    EXPECT_EQ(director().getWinSize(), Size(800, 480));
    // The window is twice the design size both ways, 1600 / 800 and 960 / 480, while the reported
    // size stays in design units.
    EXPECT_EQ(director().getView()->getScale(), Vec2(2, 2));
    // Another game's design size is used as it is set.
    view = std::make_unique<View>("Other", Rect(0, 0, 1024, 768), 1.0f);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ShowAll);
    director().setView(std::move(view));
    EXPECT_EQ(director().getWinSize(), Size(1024, 768));
    // The engine has no design size of its own: without a view there is none.
    Director::reset();
    EXPECT_EQ(director().getView(), nullptr);
    EXPECT_EQ(director().getWinSize(), Size());
}

}  // namespace
}  // namespace stage::testing
