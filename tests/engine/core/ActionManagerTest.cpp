// The action runner: when actions take their first step, how they leave, tags,
// pausing, and actions stopped or started from inside another action's step.

#include "stage/core/ActionManager.h"

#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

class ActionManagerTest : public HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Probe::make("n", &log);
        scene->addChild(node);
    }

    Scene* scene = nullptr;
    Probe* node = nullptr;
    EventLog log;
};

TEST_F(ActionManagerTest, FirstStepComesAtTheNextPassAndAdvancesByZero) {
    RefPtr<RecorderAction> action(RecorderAction::make(0.1f));  // inspected after it finished
    node->runAction(action.get());
    EXPECT_TRUE(action->progress.empty());
    stepFrames(1, 0.05f);
    EXPECT_EQ(action->progress, (std::vector<float>{0.0f}));
    stepFrames(2, 0.05f);
    EXPECT_EQ(action->progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsStartedDuringAFrameWaitForTheNextPass) {
    RecorderAction* fromCallback = nullptr;
    RecorderAction* fromTimer = nullptr;
    node->runAction(CallAction::make([&](Node* target) {
        fromCallback = RecorderAction::make(1.0f);
        target->runAction(fromCallback);
    }));
    node->schedule(&Probe::tick);
    node->onTick = [&](float) {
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
    node->runAction(CallAction::make([&](Node* target) { seenLater = target->getActionByTag(5); }));
    EXPECT_EQ(node->getActionByTag(5), quick);
    stepFrames(1, 0.06f);
    EXPECT_EQ(seenLater, nullptr);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getActionByTag(6), slow);
    stepFrames(1, 0.06f);
    EXPECT_EQ(node->getActionByTag(6), slow);
    stepFrames(1, 0.06f);
    EXPECT_EQ(node->getActionByTag(6), nullptr);
}

TEST_F(ActionManagerTest, StopByTagStopsTheFirstAndStopAllByTagStopsEvery) {
    std::vector<RecorderAction*> tagged;
    for (int i = 0; i < 3; ++i) {
        tagged.push_back(RecorderAction::make(5));
        tagged.back()->setTag(13);
        node->runAction(tagged.back());
    }
    node->runAction(RecorderAction::make(5));
    node->stopActionByTag(13);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(tagged[0]->stops, 1);
    EXPECT_EQ(node->getActionByTag(13), tagged[1]);
    node->stopAllActionsByTag(13);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(13), nullptr);
    node->stopActionByTag(99);  // no such tag: nothing happens
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, AnActionStoppedDuringThePassNeverStepsAgain) {
    RefPtr<RecorderAction> victim(RecorderAction::make(1.0f));
    RefPtr<RecorderAction> earlier(RecorderAction::make(1.0f));
    node->runAction(earlier.get());
    node->runAction(CallAction::make([&](Node* target) {
        target->stopAction(victim.get());
        target->stopAction(earlier.get());
    }));
    node->runAction(victim.get());
    stepFrames(3);
    EXPECT_TRUE(victim->progress.empty());
    EXPECT_EQ(victim->stops, 1);
    EXPECT_EQ(earlier->progress.size(), 1u);
    EXPECT_EQ(earlier->stops, 1);
}

TEST_F(ActionManagerTest, AnActionStoppingItselfIsStoppedOnceAfterItsStep) {
    RefPtr<RecorderAction> self;
    int targetAtStop = -1;
    self = RecorderAction::make(1.0f, [&](float t) {
        if (t <= 0) return;
        node->stopAllActions();
        // The target stays bound until the step returns.
        targetAtStop = self->getTarget() == node ? 1 : 0;
        EXPECT_TRUE(self->isStopRequested());
    });
    node->runAction(self.get());
    stepFrames(4);
    EXPECT_EQ(self->progress.size(), 2u);
    EXPECT_EQ(self->stops, 1);
    EXPECT_EQ(targetAtStop, 1);
    EXPECT_EQ(self->getTarget(), nullptr);
}

TEST_F(ActionManagerTest, PausedTargetsHoldStillAndResumeWhereTheyWere) {
    auto* action = RecorderAction::make(0.4f);
    node->runAction(action);
    stepFrames(2, 0.1f);
    node->pauseTimersAndActions();
    stepFrames(5, 0.1f);
    EXPECT_EQ(action->progress.size(), 2u);
    node->resumeTimersAndActions();
    stepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(action->progress.back(), 0.5f);
}

TEST_F(ActionManagerTest, TheRunnerOwnsRunningActions) {
    bool destroyed = false;
    auto* action = RecorderAction::make(0.05f);
    action->destroyed = &destroyed;
    node->runAction(action);
    stepFrames(2, 0.03f);  // the creator's reference was drained at the first frame
    EXPECT_FALSE(destroyed);
    stepFrames(1, 0.03f);  // finished: it leaves the runner and dies at the drain
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, NullAndDuplicateActionsAreRefusedWithALogLine) {
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    auto* action = RecorderAction::make(1);
    node->runAction(action);
    node->runAction(action);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(logged("already running"));
}

}  // namespace
}  // namespace stage::testing
