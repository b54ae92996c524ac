/*
 * Drives fades, tints, blinks and show/hide on the fixture's node and checks opacity, colour and
 * visibility at chosen moments. The fade and tint tests set a start value, run a one-second action
 * and look at its middle and end. The blink tests also check that the visibility held at the start
 * comes back, whether the blink runs out or is stopped early.
 */
#include "stage/actions/VisualActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

class VisualActionsTest : public ActionTest {
protected:
    // Visibility at 0, 0.25, 0.5, 0.75 and 1 s of a two-cycle blink of 1 s.
    std::vector<bool> blinkTrace() {
        std::vector<bool> seen;
        // The action is run without start(), so the first pass of the loop is the step at time
        // zero; five passes therefore cover 0 to 1 s.
        node()->runAction(Blink::create(1, 2));
        for (int quarter = 0; quarter <= 4; ++quarter) {
            stepFrames(1, kQuarter);
            seen.push_back(node()->isVisible());
        }
        return seen;
    }
};

TEST_F(VisualActionsTest, FadesGoFromTheCurrentOpacity) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::uint8_t from, halfway, end;
    };
    // The actions are made by a function inside the loop, so each case runs a new one. Halfway is
    // the mean of the ends: 55 to 255 gives 155.
    const Case cases[] = {
        {"fade to", [] { return FadeTo::create(1, 100); }, 200, 150, 100},
        {"fade in", [] { return FadeIn::create(1); }, 55, 155, 255},
        {"fade out", [] { return FadeOut::create(1); }, 200, 100, 0},
        {"fade to from 0", [] { return FadeTo::create(1, 150); }, 0, 75, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node()->setOpacity(c.from);
        start(c.make());
        // Starting must not make the opacity jump: at time zero it is still the value set above,
        // even for fade in and fade out.
        EXPECT_EQ(node()->getOpacity(), c.from);
        stepFrames(2, kQuarter);
        EXPECT_EQ(node()->getOpacity(), c.halfway);
        stepFrames(2, kQuarter);
        EXPECT_EQ(node()->getOpacity(), c.end);
    }
}

TEST_F(VisualActionsTest, ZeroSecondFadesLandAtTheirFirstStep) {
    node()->setOpacity(90);
    node()->runAction(FadeOut::create(0));
    stepFrames(1);
    EXPECT_EQ(node()->getOpacity(), 0);
    node()->runAction(FadeIn::create(0));
    stepFrames(1);
    EXPECT_EQ(node()->getOpacity(), 255);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

// Red rises while green and blue fall, so the change per channel has to be signed: halfway, green
// is 100 - 25 = 75.
TEST_F(VisualActionsTest, TintToGoesFromTheCurrentColour) {
    node()->setColor({0, 100, 200});
    start(TintTo::create(1, 200, 50, 0));
    stepFrames(2, kQuarter);
    EXPECT_EQ(node()->getColor(), (Color3B{100, 75, 100}));
    stepFrames(2, kQuarter);
    EXPECT_EQ(node()->getColor(), (Color3B{200, 50, 0}));
}

TEST_F(VisualActionsTest, BlinkCyclesAndEndsWithTheVisibilityHeldAtStart) {
    node()->setVisible(true);
    // Each of the two cycles lasts 0.5 s and shows the opposite visibility first, then the
    // original. At 1 s a third cycle would begin with the opposite again, so the end has to
    // restore the original explicitly.
    EXPECT_EQ(blinkTrace(), (std::vector<bool>{false, true, false, true, true}));
    node()->setVisible(false);
    EXPECT_EQ(blinkTrace(), (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(VisualActionsTest, BlinkStoppedEarlyRestoresTheVisibilityHeldAtStart) {
    struct Case {
        const char* name;
        std::function<void(Node*, Action*)> stopIt;
    };
    const Case cases[] = {
        {"stop action", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
        {"removed with cleanup", [](Node* n, Action*) { n->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node()->setVisible(true);
        // Inside a sequence, so the stop has to reach the blink through it.
        Action* blinking = Sequence::create(DelayTime::create(0.25f), Blink::create(1, 2));
        blinking->setTag(7);
        node()->retain();  // the removal case drops the parent's reference
        start(blinking);
        stepFrames(1, kQuarter);
        // At 0.25 s the delay is over and the blink is in its opposite phase. Without this check
        // the test could pass with a blink that had not begun.
        ASSERT_FALSE(node()->isVisible());
        c.stopIt(node(), blinking);
        EXPECT_TRUE(node()->isVisible());
        // The removal case leaves the node without a parent. It goes back into the scene before
        // the extra reference is released, so that the next case still has a live node.
        if (node()->getParent() == nullptr) scene()->addChild(node());
        node()->release();
    }
}

TEST_F(VisualActionsTest, ShowAndHideAreInstant) {
    node()->setVisible(false);
    node()->runAction(Show::create());
    stepFrames(1);
    EXPECT_TRUE(node()->isVisible());
    node()->runAction(Hide::create());
    stepFrames(1);
    EXPECT_FALSE(node()->isVisible());
}

}  // namespace
}  // namespace stage::testing
