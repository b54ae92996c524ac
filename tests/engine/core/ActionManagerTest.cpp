// The action runner: when actions take their first step, how they leave, tags,
// pausing, the time scale, and actions stopped or started from inside another
// action's step. Probe actions beside the engine's own kinds, which the runner
// steps its own way.

#include "stage/core/ActionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "CoreProbes.h"
#include "stage/actions/Actions.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

// Steps one node's actions through whole engine frames and checks what each action was told. SetUp
// shows a scene holding a single probe node; a test runs actions on it, steps frames of a chosen
// length, and reads back recorded progress, stop counts or the node's position. An action's first
// frame counts as 0 s, so the expected times run one frame behind the number of frames stepped.
// Recorder and callback probes are mixed with moves, turns and sequences because both sorts must
// follow the same rules.
class ActionManagerTest : public HeadlessEngine {
protected:
    // Exactly representable, so elapsed times add up without rounding.
    static constexpr float kQuarter = 0.25f;

    // Runs the action and steps the frame of its first step, which advances it
    // by 0 s whatever the frame time.
    void start(Action* action) {
        node->runAction(action);
        stepFrames(1, kQuarter);
    }

    void SetUp() override {
        // The base comes first: it sets up the engine that runScene needs.
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Probe::make("n", &log);
        scene->addChild(node);
    }

    // Neither pointer owns its object; the running scene keeps the node alive as its child, so
    // both are good only while that scene is shown.
    Scene* scene = nullptr;
    Probe* node = nullptr;
    EventLog log;
};

TEST_F(ActionManagerTest, FirstStepComesAtTheNextPassAndAdvancesByZero) {
    node->setPosition(0, 0);
    RefPtr<RecorderAction> action(RecorderAction::make(0.1f));  // inspected after it finished
    node->runAction(action.get());
    node->runAction(MoveBy::create(0.1f, Vec2(100, 0)));
    EXPECT_TRUE(action->progress.empty());
    stepFrames(1, 0.05f);
    EXPECT_EQ(action->progress, (std::vector<float>{0.0f}));
    EXPECT_EQ(node->getPositionX(), 0);
    stepFrames(1, 0.05f);
    EXPECT_EQ(node->getPositionX(), 50);
    stepFrames(1, 0.05f);
    // Frames of 0.05 s bring the action to 0, 0.05 and 0.1 s of its 0.1 s, hence 0, 0.5 and 1.
    EXPECT_EQ(action->progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One action is started from inside the action pass and the other from a timer, which runs after
// it. Neither may get a step in the frame that started it.
TEST_F(ActionManagerTest, ActionsStartedDuringAFrameWaitForTheNextPass) {
    RecorderAction* fromCallback = nullptr;
    RecorderAction* fromTimer = nullptr;
    node->runAction(CallAction::make([&](Node* target) {
        fromCallback = RecorderAction::make(1.0f);
        target->runAction(fromCallback);
    }));
    node->schedule(&Probe::tick);
    node->onTick = [&](float) {
        // The timer fires each frame; without this guard the second frame would put a new,
        // unstepped action in fromTimer and the last check would fail.
        if (fromTimer) return;
        fromTimer = RecorderAction::make(1.0f);
        node->runAction(fromTimer);
    };
    stepFrames(1, 0.1f);
    ASSERT_NE(fromCallback, nullptr);
    ASSERT_NE(fromTimer, nullptr);
    EXPECT_TRUE(fromCallback->progress.empty());
    EXPECT_TRUE(fromTimer->progress.empty());
    stepFrames(1, 0.1f);
    EXPECT_EQ(fromCallback->progress, (std::vector<float>{0.0f}));
    EXPECT_EQ(fromTimer->progress, (std::vector<float>{0.0f}));
}

// With no duration to divide by, the first step reports 1 instead of the 0 that a timed action
// starts with.
TEST_F(ActionManagerTest, ZeroDurationFinishesAtItsFirstStep) {
    RefPtr<RecorderAction> action(RecorderAction::make(0));
    node->runAction(action.get());
    stepFrames(1);
    EXPECT_EQ(action->progress, (std::vector<float>{1.0f}));
    EXPECT_EQ(action->stops, 1);
    stepFrames(1);
    EXPECT_EQ(action->progress.size(), 1u);
}

TEST_F(ActionManagerTest, FinishedActionsLeaveAtOnce) {
    auto* quick = CallAction::make(nullptr);
    quick->setTag(5);
    auto* slow = RecorderAction::make(0.1f);
    slow->setTag(6);
    node->runAction(quick);
    node->runAction(slow);
    // A later action of the same pass already sees the instant as gone.
    Action* seenLater = quick;
    // seenLater starts out as quick, so a null afterwards proves both that this lookup ran and
    // that it found nothing.
    node->runAction(CallAction::make([&](Node* target) { seenLater = target->getActionByTag(5); }));
    EXPECT_EQ(node->getActionByTag(5), quick);
    stepFrames(1, 0.06f);
    EXPECT_EQ(seenLater, nullptr);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getActionByTag(6), slow);
    // The slow action has counted 0 s so far. This frame brings it to 0.06 s, short of 0.1, and
    // the next to 0.12, which ends it.
    stepFrames(1, 0.06f);
    EXPECT_EQ(node->getActionByTag(6), slow);
    stepFrames(1, 0.06f);
    EXPECT_EQ(node->getActionByTag(6), nullptr);
}

TEST_F(ActionManagerTest, StopByTagStopsTheFirstAndStopAllByTagStopsEvery) {
    // Probes and engine kinds mixed: the runner keeps both in one order.
    std::vector<Action*> tagged = {RecorderAction::make(5), RotateBy::create(1, 90), RecorderAction::make(5)};
    for (Action* action : tagged)
        node->runAction(action)->setTag(13);
    node->runAction(RotateBy::create(1, 90))->setTag(14);
    node->stopActionByTag(13);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // No frame has been stepped yet, so the creator's pooled reference still keeps the stopped
    // action readable.
    EXPECT_EQ(static_cast<RecorderAction*>(tagged[0])->stops, 1);
    EXPECT_EQ(node->getActionByTag(13), tagged[1]);
    node->stopAllActionsByTag(13);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(13), nullptr);
    EXPECT_NE(node->getActionByTag(14), nullptr);
    node->stopActionByTag(99);  // no such tag: nothing happens
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, AFinishedActionIsNoLongerFoundByTag) {
    node->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0)))->setTag(9);
    stepFrames(2, kQuarter);
    EXPECT_NE(node->getActionByTag(9), nullptr);
    // The first two frames count 0 and 0.25 s. This one reaches 0.5 s, which ends the delay and
    // runs the zero-length fade in the same step.
    stepFrames(1, kQuarter);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionManagerTest, AnActionStoppedDuringThePassNeverStepsAgain) {
    RefPtr<RecorderAction> victim(RecorderAction::make(1.0f));
    RefPtr<RecorderAction> earlier(RecorderAction::make(1.0f));
    node->runAction(earlier.get());
    // Placed between the two in running order: earlier has already had its 0 s step in this pass,
    // while victim is stopped before it gets one.
    node->runAction(CallAction::make([&](Node* target) {
        target->stopAction(victim.get());
        target->stopAction(earlier.get());
    }));
    node->runAction(victim.get());
    stepFrames(3);
    EXPECT_TRUE(victim->progress.empty());
    // An action that never stepped is still told to stop, exactly once.
    EXPECT_EQ(victim->stops, 1);
    EXPECT_EQ(earlier->progress.size(), 1u);
    EXPECT_EQ(earlier->stops, 1);
}

TEST_F(ActionManagerTest, AnActionStoppingItselfIsStoppedOnceAfterItsStep) {
    RefPtr<RecorderAction> self;
    // Stays -1 if the check inside the step never runs.
    int targetAtStop = -1;
    // self is captured by reference because it is filled by this very assignment; a copy would
    // still be null.
    self = RecorderAction::make(1.0f, [&](float t) {
        // Lets the 0 s step pass, so the request is made from the second step.
        if (t <= 0) return;
        node->stopAllActions();
        // The target stays bound until the step returns.
        targetAtStop = self->getTarget() == node ? 1 : 0;
        EXPECT_TRUE(self->isStopRequested());
    });
    node->runAction(self.get());
    stepFrames(4);
    // Progress comes from the 0 s step and the one that asked to stop; the last two frames add
    // nothing.
    EXPECT_EQ(self->progress.size(), 2u);
    EXPECT_EQ(self->stops, 1);
    EXPECT_EQ(targetAtStop, 1);
    EXPECT_EQ(self->getTarget(), nullptr);
}

TEST_F(ActionManagerTest, PausedTargetsHoldStillAndResumeWhereTheyWere) {
    node->setPosition(0, 0);
    auto* action = RecorderAction::make(0.4f);
    node->runAction(action);
    node->runAction(MoveBy::create(0.4f, Vec2(40, 0)));
    stepFrames(2, 0.1f);
    node->pauseTimersAndActions();
    stepFrames(5, 0.1f);
    EXPECT_EQ(action->progress.size(), 2u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    node->resumeTimersAndActions();
    // Elapsed time goes from 0.1 to 0.2 s of 0.4. Had the five paused frames counted, both actions
    // would be over by now.
    stepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(action->progress.back(), 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
}

TEST_F(ActionManagerTest, TheTimeScaleSpeedsActionsUp) {
    struct Case {
        float scale;
        int realQuarters;
        float x;
    };
    // MoveBy (100, 0) in 1 game second, after its start frame.
    const Case cases[] = {
        {1.0f, 2, 50},
        {2.0f, 1, 50},
        {2.0f, 2, 100},
        {0.5f, 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", " << c.realQuarters << " quarters");
        // The cases share one node, and some leave their move half done; without this it would add
        // to the next case's position.
        node->stopAllActions();
        node->setPosition(0, 0);
        director().getScheduler().setTimeScale(c.scale);
        start(MoveBy::create(1, Vec2(100, 0)));
        // Game time is scale × quarters × 0.25 s, so a scale of 0.5 over two quarters gives 0.25 s
        // and x = 25.
        stepFrames(c.realQuarters, kQuarter);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x);
    }
}

TEST_F(ActionManagerTest, TheTimeScaleReachesRepeatsAndSequences) {
    // A 1.05 scale: 0.1 game seconds take a little under seven 1/70 s frames.
    director().getScheduler().setTimeScale(1.05f);
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; }))));
    stepFrames(1 + 7);  // 7 × 0.015 = 0.105 game seconds
    EXPECT_EQ(calls, 1);
    stepFrames(6);  // 0.195
    EXPECT_EQ(calls, 1);
    // The second delay is due at about 0.2 s, between the 13th counted frame and this 14th one.
    // The very first frame counts as 0 s.
    stepFrames(1);  // 0.21
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionManagerTest, TheRunnerOwnsRunningActions) {
    bool destroyed = false;
    auto* action = RecorderAction::make(0.05f);
    action->destroyed = &destroyed;
    node->runAction(action);
    // These count as 0 and 0.03 s of a 0.05 s action; the third frame makes it 0.06.
    stepFrames(2, 0.03f);  // the creator's reference was drained at the first frame
    EXPECT_FALSE(destroyed);
    stepFrames(1, 0.03f);  // finished: it leaves the runner and dies at the drain
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, NullAndDuplicateActionsAreRefusedWithALogLine) {
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    auto* action = RecorderAction::make(1);
    node->runAction(action);
    // Entered twice, the same action would be stepped twice in a pass; the running entry has to
    // stay as it is.
    node->runAction(action);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(logged("already running"));
}

}  // namespace
}  // namespace stage::testing
