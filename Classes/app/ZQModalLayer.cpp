/*
 * Switches touch handling on at the moment the subclass chose and off again on exit, with both
 * enter handlers testing the same setting so that just one of them acts.
 */
#include "app/ZQModalLayer.h"

namespace {

constexpr stage::Color4B kCoverColour{0, 0, 0, 160};

}  // namespace

bool ZQModalLayer::init() {
    return initWithColor(kCoverColour);
}

void ZQModalLayer::onEnter() {
    stage::LayerColor::onEnter();
    if (claimFrom == ClaimTouches::OnEnter) setTouchEnabled(true);
}

void ZQModalLayer::onEnterTransitionDidFinish() {
    stage::LayerColor::onEnterTransitionDidFinish();
    if (claimFrom == ClaimTouches::OnTransitionFinished) setTouchEnabled(true);
}

void ZQModalLayer::onExit() {
    stage::LayerColor::onExit();
    setTouchEnabled(false);
}

bool ZQModalLayer::onTouchBegan(stage::Touch* /*touch*/, stage::Event* /*event*/) {
    // Claiming the touch here is what keeps it from the layers beneath; the empty handlers below
    // then swallow the rest of it.
    return true;
}

void ZQModalLayer::onTouchMoved(stage::Touch* /*touch*/, stage::Event* /*event*/) {}
void ZQModalLayer::onTouchEnded(stage::Touch* /*touch*/, stage::Event* /*event*/) {}
void ZQModalLayer::onTouchCancelled(stage::Touch* /*touch*/, stage::Event* /*event*/) {}
