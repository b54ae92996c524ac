// Touch dispatch: priority by draw order, claiming and swallowing, each finger on
// its own, who receives nothing, and listeners changing during a dispatch.

#include "stage/core/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "stage/core/Layer.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

using EventLog = std::vector<std::string>;

// A touch-enabled layer that records what it receives and claims on request.
class Pad : public Layer {
public:
    // The layer gets its touch listener here, before it has any parent, so each test decides
    // afterwards where it goes in the tree. The pad keeps `log` as a raw pointer, so the log has
    // to outlive it; the fixture's member does.
    static Pad* make(std::string name, EventLog* log, bool claims = false) {
        auto* pad = createObject<Pad>();
        pad->name_ = std::move(name);
        pad->log_ = log;
        pad->claims = claims;
        pad->setTouchEnabled(true);
        return pad;
    }

    // The call is logged before `onBegan` runs, so whatever the hook sets off is logged after it.
    // `claimsOnly` at 0 or above overrides `claims` altogether. With neither set, the answer is
    // the Layer default, which declines.
    bool onTouchBegan(Touch* touch, Event* event) override {
        record("began", touch);
        lastTouch = touch;
        if (onBegan) onBegan(touch);
        if (claimsOnly >= 0) return touch->getId() == claimsOnly;
        return claims || Layer::onTouchBegan(touch, event);
    }
    void onTouchMoved(Touch* touch, Event*) override { record("moved", touch); }
    void onTouchEnded(Touch* touch, Event*) override {
        record("ended", touch);
        if (onEnded) onEnded(touch);
    }
    void onTouchCancelled(Touch* touch, Event*) override { record("cancelled", touch); }

    bool claims = false;
    int claimsOnly = -1;  // claim only this finger id when set
    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onEnded;
    // Not an owning pointer: the tests compare it, or read through it while the finger is still
    // down.
    Touch* lastTouch = nullptr;
    int scratch = 0;

private:
    // Finger 0 is written without its id, so a move logs as "over.moved" for finger 0 but as
    // "right.moved2" for finger 2.
    void record(const char* phase, Touch* touch) {
        log_->push_back(name_ + "." + phase + (touch->getId() ? std::to_string(touch->getId()) : ""));
    }
    std::string name_;
    EventLog* log_ = nullptr;
};

class TouchDispatcherTest : public testing::SceneTest {
protected:
    EventLog log;
};

// The expected order is the draw order reversed. A global z of 100 beats the local z of -5,
// `front` at z 0 is drawn after its own parent, and `below` at -1 is drawn before it.
TEST_F(TouchDispatcherTest, TheNodeDrawnLastIsAskedFirst) {
    // Draw order: back, parent's negative child, parent, front(z 0 added later), top (z 5);
    // "lifted" is drawn first in the tree but has a global z over everything.
    Pad* lifted = Pad::make("lifted", &log);
    Pad* back = Pad::make("back", &log);
    Pad* parent = Pad::make("parent", &log);
    Pad* below = Pad::make("below", &log);
    Pad* front = Pad::make("front", &log);
    Pad* top = Pad::make("top", &log);
    scene->addChild(lifted, -5);
    lifted->setGlobalZOrder(100);
    scene->addChild(back);
    scene->addChild(parent);
    parent->addChild(below, -1);
    parent->addChild(front);
    scene->addChild(top, 5);

    // No pad claims, so the touch travels through all six. With no claimer, the end of the tap is
    // delivered to nobody.
    tap(0, 10, 10);
    EXPECT_EQ(log, (EventLog{"lifted.began", "top.began", "front.began", "parent.began", "below.began",
                             "back.began"}));
}

// Both pads have z 0, so the one added later is drawn later and asked first. Its claim keeps the
// began from `under`, and the later phases go to the claimer without asking again.
TEST_F(TouchDispatcherTest, AClaimSwallowsTheTouchAndGetsItsLaterPhasesAlone) {
    Pad* under = Pad::make("under", &log, true);
    Pad* over = Pad::make("over", &log, true);
    scene->addChild(under);
    scene->addChild(over);
    touchBegan(0, 5, 5);
    touchMoved(0, 6, 6);
    touchEnded(0, 7, 7);
    EXPECT_EQ(log, (EventLog{"over.began", "over.moved", "over.ended"}));

    // Declined by the top one, the touch passes on.
    log.clear();
    // The answer is taken afresh for each began, so changing the flag between two taps is enough.
    over->claims = false;
    tap(0, 5, 5);
    EXPECT_EQ(log, (EventLog{"over.began", "under.began", "under.ended"}));
}

// `right` is asked first for both fingers. It declines finger 1, which falls through to `left`,
// and keeps finger 2. The moves and ends are then interleaved to show that each finger finds its
// own claimer.
TEST_F(TouchDispatcherTest, EachFingerIsClaimedOnItsOwn) {
    Pad* left = Pad::make("left", &log);
    Pad* right = Pad::make("right", &log);
    left->claimsOnly = 1;
    right->claimsOnly = 2;
    scene->addChild(left);
    scene->addChild(right);
    touchBegan(1, 100, 100);
    touchBegan(2, 700, 100);
    // The began phase also logs the pad that declined finger 1, so it is cleared to leave just the
    // routed phases.
    log.clear();
    touchMoved(2, 710, 100);
    touchMoved(1, 110, 100);
    touchEnded(1, 110, 100);
    touchEnded(2, 710, 100);
    EXPECT_EQ(log, (EventLog{"right.moved2", "left.moved1", "left.ended1", "right.ended2"}));
}

// Being in a running tree decides who is asked, not visibility. `outside` and `frozen` would both
// claim, so either one being asked would show in the log.
TEST_F(TouchDispatcherTest, OnlyRunningNodesReceiveButInvisibleOnesDo) {
    Pad* hidden = Pad::make("hidden", &log);
    hidden->setVisible(false);
    scene->addChild(hidden);
    RefPtr<Pad> outside(Pad::make("outside", &log, true));  // never added
    Pad* frozen = Pad::make("frozen", &log, true);
    Layer* holder = Layer::create();
    holder->addChild(frozen);
    scene->addChild(holder);
    // The qualified call runs Node's own version without virtual dispatch. It stops the holder and
    // its child while both stay attached to the scene.
    holder->Node::onExit();  // frozen through its ancestor

    tap(0, 1, 1);
    EXPECT_EQ(log, (EventLog{"hidden.began"}));

    log.clear();
    // Running again, `frozen` is asked before `hidden` because its holder was added later, and its
    // claim keeps `hidden` out of the log.
    holder->Node::onEnter();
    tap(0, 1, 1);
    EXPECT_EQ(log, (EventLog{"frozen.began", "frozen.ended"}));
}

// Leaving the scene ends the claim silently: the pad gets no moved, no ended and not even a
// cancelled. `keep` holds the pad alive after its parent lets go, so the silence comes from its
// not running rather than from its being gone.
TEST_F(TouchDispatcherTest, AClaimerThatLeavesBeforeTheEndGetsNothingMore) {
    Pad* pad = Pad::make("pad", &log, true);
    scene->addChild(pad);
    RefPtr<Pad> keep(pad);
    touchBegan(0, 1, 1);
    pad->removeFromParent(false);
    touchMoved(0, 2, 2);
    touchEnded(0, 2, 2);
    EXPECT_EQ(log, (EventLog{"pad.began"}));
}

// `a` is drawn after `b` and is asked first, so its hook changes the listeners while `b` is still
// waiting its turn. A listener removed then is no longer asked for this touch, and one added then
// is first asked for the next touch, even at z 10.
TEST_F(TouchDispatcherTest, ListenersMayChangeDuringADispatch) {
    Pad* a = Pad::make("a", &log);
    Pad* b = Pad::make("b", &log);
    scene->addChild(b);
    scene->addChild(a);
    Pad* added = nullptr;
    a->onBegan = [&](Touch*) {
        Director::get().getTouchDispatcher().removeListenersOf(b);
        added = Pad::make("added", &log);
        scene->addChild(added, 10);
    };
    tap(0, 1, 1);
    EXPECT_EQ(log, (EventLog{"a.began"}));
    log.clear();
    // Without this the second tap would add another pad.
    a->onBegan = nullptr;
    tap(0, 1, 1);
    EXPECT_EQ(log, (EventLog{"added.began", "a.began"}));
}

// Entering the scene again does not bring back a listener removed by node, while the child keeps
// its own because the removal touches the named node alone.
TEST_F(TouchDispatcherTest, RemovingANodesListenersIsPermanentAndNotRecursive) {
    Pad* outer = Pad::make("outer", &log);
    Pad* inner = Pad::make("inner", &log);
    outer->addChild(inner);
    scene->addChild(outer);
    Director::get().getTouchDispatcher().removeListenersOf(outer);
    outer->removeFromParent(false);
    // No parent holds `outer` now, so this reference has to be taken before the frame step for the
    // node to survive it.
    RefPtr<Pad> keep(outer);
    stepFrames(1);
    scene->addChild(outer);
    tap(0, 1, 1);
    EXPECT_EQ(log, (EventLog{"inner.began"}));
    EXPECT_FALSE(Director::get().getTouchDispatcher().hasListener(outer));
}

// Switching on twice leaves a single registration, since one switch-off clears it. Removal with
// cleanup drops the listener and resets the flag too, so the two cannot disagree.
TEST_F(TouchDispatcherTest, LayerTouchSwitchIsIdempotentAndCleanupRemovesIt) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));  // the default declines
    layer->setTouchEnabled(true);
    layer->setTouchEnabled(true);
    EXPECT_TRUE(layer->isTouchEnabled());
    layer->setTouchEnabled(false);
    EXPECT_FALSE(Director::get().getTouchDispatcher().hasListener(layer));
    layer->setTouchEnabled(true);
    layer->removeFromParent(true);
    EXPECT_FALSE(Director::get().getTouchDispatcher().hasListener(layer));
    EXPECT_FALSE(layer->isTouchEnabled());
}

// All listeners of a finger share one Touch object, so a change made by the first is seen by the
// next. World y runs up and view y runs down on a screen 480 high, so view (50, 420) reads as
// world (50, 60).
TEST_F(TouchDispatcherTest, OneTouchObjectCarriesWorldAndViewLocations) {
    Pad* first = Pad::make("first", &log);
    Pad* second = Pad::make("second", &log, true);
    scene->addChild(second);
    scene->addChild(first);
    Vec2 seenBySecond;
    first->onBegan = [](Touch* t) { t->setTouchInfo(t->getId(), 50, 480 - 60); };  // a listener moves it
    second->onBegan = [&](Touch* t) { seenBySecond = t->getLocation(); };
    touchBegan(3, 100, 40);
    EXPECT_EQ(first->lastTouch, second->lastTouch);
    EXPECT_EQ(seenBySecond, Vec2(50, 60));
    touchMoved(3, 120, 30);
    Touch* touch = second->lastTouch;
    EXPECT_EQ(touch->getLocation(), Vec2(120, 30));
    EXPECT_EQ(touch->getLocationInView(), Vec2(120, 450));
    // The delta is measured from the location the listener wrote: (120, 30) minus (50, 60) is (70,
    // -30). The start location still holds the original began point.
    EXPECT_EQ(touch->getDelta(), Vec2(70, -30));
    EXPECT_EQ(touch->getStartLocation(), Vec2(100, 40));
    EXPECT_EQ(second->convertTouchToNodeSpace(touch), Vec2(120, 30));
    touchEnded(3, 120, 30);
}

// A handler can take its own node out of the tree and still use it, because the node lives on
// until the frame ends. The std::function being run is a member of that node, so it depends on the
// same delay.
TEST_F(TouchDispatcherTest, AHandlerMayRemoveItsNodeAndParentAndCarryOn) {
    Layer* popup = Layer::create();
    Pad* button = Pad::make("button", &log, true);
    popup->addChild(button);
    scene->addChild(popup);
    button->onEnded = [&](Touch*) {
        popup->removeFromParent(true);
        button->scratch = 1;  // alive until the frame ends
        Director::get().replaceScene(Scene::create());
    };
    button->onBegan = [&](Touch*) { button->scratch = 2; };
    tap(0, 1, 1);
    // These frames let the scene change take effect. The second tap then meets a scene without the
    // button, and nothing is added to the log.
    stepFrames(2);
    tap(0, 1, 1);
    EXPECT_EQ(log, (EventLog{"button.began", "button.ended"}));
}

// A second began for the same id first cancels the running claim, then asks the listeners as if
// the finger were new. That way each began the pad claims is closed by exactly one cancelled or
// ended.
TEST_F(TouchDispatcherTest, ABeganForAFingerStillDownCancelsTheOldOne) {
    Pad* pad = Pad::make("pad", &log, true);
    scene->addChild(pad);
    touchBegan(0, 1, 1);
    touchBegan(0, 2, 2);
    touchEnded(0, 2, 2);
    touchEnded(0, 2, 2);  // nothing is tracked any more
    EXPECT_EQ(log, (EventLog{"pad.began", "pad.cancelled", "pad.began", "pad.ended"}));
}

}  // namespace
}  // namespace stage::testing
