/*
 * Checks where the positional actions put a node: partway, at the end, and while something else
 * writes the position too. Absolute moves start from where the node is and have to land on their
 * point without rounding error, while relative ones add their change to whatever else has moved
 * the node. Tables of factories let one loop run the same checks over several kinds. Expected
 * values count the frames after the start frame, which advances an action by 0.
 */
#include "stage/actions/MoveActions.h"

#include <gtest/gtest.h>

#include <functional>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

using MoveActionsTest = ActionTest;

// Moves itself left every frame, as the map scrolls road objects.
class ScrollingNode : public Node {
public:
    static ScrollingNode* create() { return createObject<ScrollingNode>(); }
    // Adds to the position it reads back, so what an action wrote before is kept.
    void update(float dt) override { setPosition(getPosition() + Vec2(-100 * dt, 0)); }
};

TEST_F(MoveActionsTest, AbsoluteMovesEndExactlyAtTheirPointOverOddFrames) {
    const Vec2 start(0.1f, 0.3f);
    const Vec2 goal(123.456f, -78.9f);
    // Made per case: an action nobody runs dies at the end of the frame.
    struct Case {
        const char* name;
        std::function<Action*()> make;
    };
    const Case cases[] = {
        {"move to", [&] { return MoveTo::create(0.5f, goal); }},
        {"jump to", [&] { return JumpTo::create(0.5f, goal, 70, 2); }},
        {"bezier to",
         [&] {
             return BezierTo::create(0.5f, {Vec2(7.7f, 300.3f), Vec2(-50.1f, 9.9f), goal});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node()->setPosition(start);
        node()->runAction(c.make());
        // At 1/70 s a frame these come to about 0.56 s, more than the 0.5 s duration. No frame sum
        // gives the goal by itself, so the last step has to set it exactly.
        stepFrames(40);
        EXPECT_EQ(node()->getPosition(), goal);
        EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(MoveActionsTest, MoveToInterpolatesFromThePositionAtItsStart) {
    node()->setPosition(20, 40);
    start(MoveTo::create(1, Vec2(120, 0)));
    // Halfway from (20, 40) to (120, 0).
    stepFrames(2, kQuarter);
    EXPECT_EQ(node()->getPosition(), Vec2(70, 20));
    stepFrames(2, kQuarter);
    EXPECT_EQ(node()->getPosition(), Vec2(120, 0));
}

TEST_F(MoveActionsTest, TwoMoveBysAtOnceAddUp) {
    node()->setPosition(10, 10);
    node()->runAction(MoveBy::create(1, Vec2(100, 0)));
    node()->runAction(MoveBy::create(1, Vec2(40, 60)));
    stepFrames(1, kQuarter);
    stepFrames(2, kQuarter);
    // Half of each move: 10 + 50 + 20 = 80 and 10 + 30 = 40. A move that wrote its own start plus
    // its own progress would wipe out the other's share.
    EXPECT_EQ(node()->getPosition(), Vec2(80, 40));
    stepFrames(2, kQuarter);
    EXPECT_EQ(node()->getPosition(), Vec2(150, 70));
}

TEST_F(MoveActionsTest, MoveByStacksWithAPositionWrittenEveryFrame) {
    ScrollingNode* scrolling = ScrollingNode::create();
    scene()->addChild(scrolling);
    scrolling->scheduleUpdate();
    scrolling->runAction(MoveBy::create(1, Vec2(0, 100)));
    stepFrames(5, kQuarter);  // the start frame and four more
    // The node's own update counts in all five frames, 5 × 0.25 × 100 = 125 to the left. The move
    // gets no time in the first frame and its full 100 from the other four.
    EXPECT_EQ(scrolling->getPosition(), Vec2(-125, 100));
}

TEST_F(MoveActionsTest, RelativeMovesStackWithEachOther) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        // The displacement the action makes by itself; for the bezier it is the last of its three
        // points.
        Vec2 ownEnd;
    };
    const Case cases[] = {
        {"jump by", [] { return JumpBy::create(1, Vec2(100, 0), 50, 1); }, Vec2(100, 0)},
        {"bezier by",
         [] {
             return BezierBy::create(1, {Vec2(0, 80), Vec2(100, 80), Vec2(100, 20)});
         },
         Vec2(100, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node()->setPosition(5, 5);
        node()->runAction(c.make());
        node()->runAction(MoveBy::create(1, Vec2(0, -300)));
        stepFrames(5, kQuarter);
        EXPECT_EQ(node()->getPosition(), Vec2(5, 5) + c.ownEnd + Vec2(0, -300));
    }
}

TEST_F(MoveActionsTest, JumpsHopOverTheStraightLine) {
    struct Case {
        int jumps;
        int quarters;
        Vec2 expected;
    };
    // JumpBy (100, -40) with height 50 from the origin.
    const Case cases[] = {
        {1, 2, Vec2(50, -20 + 50)},     // the top of the only hop
        {1, 1, Vec2(25, -10 + 37.5f)},  // 4 · 0.25 · 0.75 · 50
        {2, 1, Vec2(25, -10 + 50)},     // the top of the first of two hops
        {2, 2, Vec2(50, -20)},          // between the two hops: on the line
        {1, 4, Vec2(100, -40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.jumps << " jumps, " << c.quarters << " quarters");
        node()->stopAllActions();
        node()->setPosition(0, 0);
        // Each hop adds 4 · f · (1 − f) · height to the straight line, with f the fraction of that
        // hop. With two jumps, 0.25 s is halfway through the first hop, so y is −10 + 50 = 40.
        start(JumpBy::create(1, Vec2(100, -40), 50, c.jumps));
        stepFrames(c.quarters, kQuarter);
        EXPECT_FLOAT_EQ(node()->getPositionX(), c.expected.x);
        EXPECT_FLOAT_EQ(node()->getPositionY(), c.expected.y);
    }
}

TEST_F(MoveActionsTest, BezierToIsACubicFromTheStartPosition) {
    node()->setPosition(0, 0);
    start(BezierTo::create(1, {Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)}));
    stepFrames(2, kQuarter);
    // (1−t)³·p0 + 3(1−t)²t·c1 + 3(1−t)t²·c2 + t³·end at t = 0.5
    EXPECT_FLOAT_EQ(node()->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 75);
}

}  // namespace
}  // namespace stage::testing
