// How the runner treats the action kinds: first steps, tags, time scale.
#include <gtest/gtest.h>

#include <vector>

#include "ActionTestSupport.h"
#include "stage/core/Scheduler.h"

namespace stage::testing {
namespace {

using ActionRunnerTest = ActionTest;

// runAction only registers an action, so the probe has seen no update before the first frame. That
// frame passes 0 whatever its length, which leaves x at 0 after 0.5 s; the second frame is the
// first to add time and gives 100 × 0.5 = 50.
TEST_F(ActionRunnerTest, TheFirstStepComesAtTheNextPassAndAdvancesByZero) {
    node()->setPosition(0, 0);
    RefPtr<ProbeAction> probe(ProbeAction::create(1));
    node()->runAction(probe.get());
    node()->runAction(MoveBy::create(1, Vec2(100, 0)));
    EXPECT_TRUE(probe->updates.empty());
    stepFrames(1, 0.5f);
    EXPECT_EQ(probe->updates, (std::vector<float>{0}));
    EXPECT_EQ(node()->getPositionX(), 0);
    stepFrames(1, 0.5f);
    EXPECT_EQ(node()->getPositionX(), 50);
}

TEST_F(ActionRunnerTest, StopByTagStopsTheFirstAndStopAllByTagEveryOne) {
    auto runTagged = [&](int count) {
        for (int i = 0; i < count; ++i)
            node()->runAction(RotateBy::create(1, 90))->setTag(13);
        node()->runAction(RotateBy::create(1, 90))->setTag(14);
    };
    // Four actions run now, three tagged 13 and one tagged 14. Stopping one by tag leaves 3,
    // stopping the rest of 13 leaves only the 14.
    runTagged(3);
    node()->stopActionByTag(13);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 3u);
    node()->stopAllActionsByTag(13);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node()->getActionByTag(14), nullptr);
    EXPECT_EQ(node()->getActionByTag(13), nullptr);
}

TEST_F(ActionRunnerTest, AFinishedActionIsNoLongerFoundByTag) {
    // The start frame adds no time, so two quarter frames reach 0.25 s of the 0.5 s delay. The
    // third ends the delay, and the zero-length fade lands in that same step, so the tag is gone
    // and the opacity is 0 together.
    node()->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0)))->setTag(9);
    stepFrames(2, kQuarter);
    EXPECT_NE(node()->getActionByTag(9), nullptr);
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getActionByTag(9), nullptr);
    EXPECT_EQ(node()->getOpacity(), 0);
}

TEST_F(ActionRunnerTest, TheTimeScaleSpeedsActionsUp) {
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
        // A case such as scale 2 for one quarter ends with its move half done; left running, it
        // would add to x in the next case.
        node()->stopAllActions();
        node()->setPosition(0, 0);
        director().getScheduler().setTimeScale(c.scale);
        start(MoveBy::create(1, Vec2(100, 0)));
        stepFrames(c.realQuarters, kQuarter);
        EXPECT_FLOAT_EQ(node()->getPositionX(), c.x);
    }
}

TEST_F(ActionRunnerTest, TheTimeScaleReachesRepeatsAndSequences) {
    // A 1.05 scale: 0.1 game seconds take a little under seven 1/70 s frames.
    director().getScheduler().setTimeScale(1.05f);
    int calls = 0;
    node()->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; }))));
    stepFrames(1 + 7);  // 7 × 0.015 = 0.105 game seconds
    EXPECT_EQ(calls, 1);
    // Thirteen frames make 0.195 game seconds, just short of the 0.2 at which the second delay
    // ends; the fourteenth passes it.
    stepFrames(6);  // 0.195
    EXPECT_EQ(calls, 1);
    stepFrames(1);  // 0.21
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionRunnerTest, ActionsOfAPausedNodeHoldStill) {
    node()->setPosition(0, 0);
    start(MoveBy::create(1, Vec2(100, 0)));
    stepFrames(1, kQuarter);
    node()->pauseTimersAndActions();
    // Four quarters would finish the move if they counted. After resuming, a single quarter adds
    // 25, so paused time is not caught up.
    stepFrames(4, kQuarter);
    EXPECT_EQ(node()->getPositionX(), 25);
    node()->resumeTimersAndActions();
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getPositionX(), 50);
}

}  // namespace
}  // namespace stage::testing
