/*
 * Runs scale and rotate actions on the fixture's node and compares its values with numbers worked
 * out by hand. The start value is set before the action runs, because the expected results are
 * built on it. After start(), two quarter-second steps reach the middle of a one-second action and
 * two more its end; after a bare runAction, one further step is spent at time zero.
 */
#include "stage/actions/TransformActions.h"

#include <gtest/gtest.h>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

using TransformActionsTest = ActionTest;

// From 0 to 2 the middle is 1. A start of zero shows that the scale is not reached by multiplying
// the current one, which would stay at 0.
TEST_F(TransformActionsTest, ScaleToStartsFromTheCurrentScaleAlsoFromZero) {
    node()->setScale(0);
    start(ScaleTo::create(1, 2));
    stepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(node()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node()->getScaleY(), 1);
    stepFrames(2, kQuarter);
    EXPECT_EQ(node()->getScaleX(), 2);
    EXPECT_EQ(node()->getScaleY(), 2);
}

TEST_F(TransformActionsTest, ScaleToPerAxisInZeroSecondsLandsAtTheFirstStep) {
    node()->setScale(1.3f);
    node()->runAction(ScaleTo::create(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(node()->getScaleX(), 1.3f);  // not before the next action pass
    stepFrames(1);
    EXPECT_EQ(node()->getScaleX(), 0.5f);
    EXPECT_EQ(node()->getScaleY(), 0);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(TransformActionsTest, ScaleByMultipliesTheStartScale) {
    node()->setScale(2, 4);
    start(ScaleBy::create(1, 1.5f, 0.5f));
    stepFrames(4, kQuarter);
    EXPECT_EQ(node()->getScaleX(), 3);
    EXPECT_EQ(node()->getScaleY(), 2);
}

TEST_F(TransformActionsTest, RotateToTakesTheShorterWayRound) {
    struct Case {
        float from, to;
        float halfway, end;
    };
    // The turn is brought above -180 and up to 180, then added to the unwrapped start: 170 to -170
    // differs by -340, which becomes 20 and ends at 190.
    const Case cases[] = {
        {0, 90, 45, 90},         {170, -170, 180, 190},  // 20° clockwise across 180°, not 340° back
        {-170, 170, -180, -190}, {0, 180, 90, 180},      // exactly half a turn goes clockwise
        {0, -180, 90, 180},      {10, 370, 10, 10},      // already there
        {720, 90, 765, 810},                             // whole turns in the start are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        node()->setRotation(c.from);
        start(RotateTo::create(1, c.to));
        stepFrames(2, kQuarter);
        EXPECT_FLOAT_EQ(node()->getRotation(), c.halfway);
        stepFrames(2, kQuarter);
        EXPECT_FLOAT_EQ(node()->getRotation(), c.end);
    }
}

// Both actions drive one property, so each has to add its own change instead of writing start plus
// progress. After 1 s the first has added 20 and the second half of -360, which gives -155.
TEST_F(TransformActionsTest, RotateBysAtOnceAddUp) {
    node()->setRotation(5);
    node()->runAction(RotateBy::create(1, 20));
    node()->runAction(RotateBy::create(2, -360));
    stepFrames(1, kQuarter);
    stepFrames(4, kQuarter);
    EXPECT_FLOAT_EQ(node()->getRotation(), 5 + 20 - 180);
    stepFrames(4, kQuarter);
    EXPECT_FLOAT_EQ(node()->getRotation(), 5 + 20 - 360);
}

}  // namespace
}  // namespace stage::testing
