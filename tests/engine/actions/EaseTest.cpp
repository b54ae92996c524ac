/*
 * Checks the easing curves both as plain functions and as wrappers round running actions. One
 * table pairs each function with its wrapper and its expected values, so the formula test and the
 * wrapper test rely on the same numbers. The other tests ease moves, sequences and spawns on the
 * fixture's node, counting quarter-second frames after a start frame that advances by 0. A curve
 * may leave the range 0 to 1 on the way, but the last step has to land on exactly 1.
 */
#include "stage/actions/Ease.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

using EaseTest = ActionTest;

// One curve in both its forms, with the values expected at 0.25, 0.5, 0.75 and 0.95 of the time.
// wrap builds a new wrapper at each call, so the table itself holds no actions.
struct Curve {
    const char* name;
    float (*fn)(float);
    std::function<ActionEase*(ActionInterval*)> wrap;
    float at25, at50, at75, at95;
};

// Each "out" curve mirrors its "in" curve, out(t) = 1 − in(1 − t): back in gives 0.1825903 at
// 0.75, so back out gives 0.8174097 at 0.25. Keep both rows in step when changing one.
const Curve kCurves[] = {
    {"sine in", easeSineIn, [](ActionInterval* a) { return EaseSineIn::create(a); },  //
     0.0761205f, 0.2928932f, 0.6173166f, 0.9215409f},
    {"sine out", easeSineOut, [](ActionInterval* a) { return EaseSineOut::create(a); },  //
     0.3826834f, 0.7071068f, 0.9238795f, 0.9969173f},
    {"back in", easeBackIn, [](ActionInterval* a) { return EaseBackIn::create(a); },  //
     -0.0641366f, -0.0876975f, 0.1825903f, 0.7805912f},
    {"back out", easeBackOut, [](ActionInterval* a) { return EaseBackOut::create(a); },  //
     0.8174097f, 1.0876975f, 1.0641366f, 1.0039163f},
    // One point in each of the bounce's four arcs.
    {"bounce out", easeBounceOut, [](ActionInterval* a) { return EaseBounceOut::create(a); },  //
     0.47265625f, 0.765625f, 0.97265625f, 0.98453125f},
    {"bounce in", easeBounceIn, [](ActionInterval* a) { return EaseBounceIn::create(a); },  //
     0.02734375f, 0.234375f, 0.52734375f, 0.98109375f},
};

TEST(EaseCurveTest, CurvesMatchTheirFormulas) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // The bare functions need only come near 0 and 1; the exact ends are asked of the wrapped
        // actions in the next test.
        EXPECT_NEAR(c.fn(0), 0, 1e-6);
        EXPECT_NEAR(c.fn(0.25f), c.at25, 1e-6);
        EXPECT_NEAR(c.fn(0.5f), c.at50, 1e-6);
        EXPECT_NEAR(c.fn(0.75f), c.at75, 1e-6);
        EXPECT_NEAR(c.fn(0.95f), c.at95, 1e-6);
        EXPECT_NEAR(c.fn(1), 1, 1e-6);
    }
}

TEST_F(EaseTest, AnEasedActionGetsTheCurveAndExactEnds) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        RefPtr<RecorderAction> probe(RecorderAction::create(1));
        ActionEase* eased = c.wrap(probe.get());
        EXPECT_FLOAT_EQ(eased->getDuration(), 1);
        start(eased);
        stepFrames(4, kQuarter);
        // One value from the start frame and one from each quarter. The assertion ends the test on
        // a shorter list, before the indexing below could read past it.
        ASSERT_EQ(probe->progress.size(), 5u);
        EXPECT_EQ(probe->progress[0], 0);
        EXPECT_NEAR(probe->progress[1], c.at25, 1e-6);
        EXPECT_NEAR(probe->progress[2], c.at50, 1e-6);
        EXPECT_NEAR(probe->progress[3], c.at75, 1e-6);
        EXPECT_EQ(probe->progress[4], 1);
        EXPECT_EQ(probe->starts, 1);
        EXPECT_EQ(probe->stops, 1);
    }
}

TEST_F(EaseTest, BackOutOvershootsTheTargetAndEndsOnIt) {
    node()->setPosition(0, 0);
    start(EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))));
    stepFrames(3, kQuarter);
    // Back out is 1.0641366 at 0.75, so x passes the target by 6.4 before the final step brings it
    // back to 100.
    EXPECT_NEAR(node()->getPositionX(), 106.41366f, 1e-3);
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getPositionX(), 100);
}

TEST_F(EaseTest, AnEasedSequenceRunsItsStepsOnTheEasedClock) {
    node()->setPosition(0, 0);
    start(EaseSineIn::create(
        Sequence::create(MoveTo::create(0.5f, Vec2(100, 0)), MoveTo::create(0.5f, Vec2(100, 100)))));
    stepFrames(2, kQuarter);
    // Eased progress 0.2929 of 1 s: 0.586 of the first move.
    EXPECT_NEAR(node()->getPositionX(), 58.57864f, 1e-3);
    EXPECT_EQ(node()->getPositionY(), 0);
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getPositionX(), 100);
    // The sine gives 0.6173 at 0.75 s. The second move covers 0.5 to 1, so it is (0.6173 − 0.5) /
    // 0.5 = 0.2346 through, while the first has been brought to its end.
    EXPECT_NEAR(node()->getPositionY(), 23.46332f, 1e-3);
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 100));
}

TEST_F(EaseTest, AnEasedSpawnEndsEveryPartExactly) {
    // A balloon drifting away: shrinking along a curve, eased as a whole.
    node()->setPosition(-75, 556);
    node()->setScale(0.7f);
    start(EaseSineOut::create(Spawn::create(
        ScaleTo::create(20, 0.2f), BezierTo::create(20, {Vec2(603, 405), Vec2(437, 437), Vec2(254, 369)}))));
    stepFrames(20 * 4, kQuarter);
    // Compared without tolerance: both parts have to be ended on their own targets, not left a
    // rounding error away.
    EXPECT_EQ(node()->getScale(), 0.2f);
    EXPECT_EQ(node()->getPosition(), Vec2(254, 369));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseTest, EasingNothingGivesNull) {
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_TRUE(logged("null"));
}

TEST_F(EaseTest, ASpawnsLongestPartFollowsAnOvershootingEase) {
    struct Case {
        const char* name;
        float (*curve)(float);
        std::function<ActionEase*(ActionInterval*)> wrap;
    };
    const Case cases[] = {
        {"back in", easeBackIn, [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"back out", easeBackOut, [](ActionInterval* a) { return EaseBackOut::create(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ProbeAction> longest(ProbeAction::create(1));
        RefPtr<ProbeAction> shorter(ProbeAction::create(0.5f));
        start(c.wrap(Spawn::create(longest.get(), shorter.get())));
        stepFrames(4, kQuarter);
        // The longest part gets the curve's values unclamped, −0.0877 at half time for back in and
        // 1.0877 for back out. Passing 1 early must not end it: it goes on to the last step and
        // stops once.
        EXPECT_EQ(longest->updates,
                  (std::vector<float>{0, c.curve(0.25f), c.curve(0.5f), c.curve(0.75f), 1}));
        EXPECT_EQ(longest->stops, 1);
        EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
}  // namespace stage::testing
