#include "stage/actions/Ease.h"

#include <cmath>
#include <numbers>

#include "stage/actions/CompositeScope.h"
#include "stage/base/Log.h"

namespace stage {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float easeSineIn(float t) {
    return 1 - std::cos(t * kHalfPi);
}

float easeSineOut(float t) {
    return std::sin(t * kHalfPi);
}

float easeBackIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float easeBackOut(float t) {
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

// Four arcs of decreasing height: the main drop, then bounces of 1/4, 1/16 and 1/64.
float easeBounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        const float u = t - 1.5f / d;
        return k * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return k * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return k * u * u + 0.984375f;
}

float easeBounceIn(float t) {
    return 1 - easeBounceOut(1 - t);
}

// --- ActionEase -------------------------------------------------------------------

bool ActionEase::init(ActionInterval* action) {
    if (action == nullptr) {
        STAGE_LOG_WARN("actions", "ease: the action to ease is null");
        return false;
    }
    if (!initWithDuration(action->getDuration())) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    if (active_) stop();
    ActionInterval::startWithTarget(target);
    active_ = true;
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (!active_) return;
    // Lets a composite inside see a stop asked of this ease by a callback.
    CompositeScope scope(this);
    // The curves are only approximately 0 and 1 at the ends in single precision.
    if (t == 0.0f || t == 1.0f) {
        inner_->update(t);
        return;
    }
    inner_->update(ease(t));
}

void ActionEase::stop() {
    if (active_) {
        active_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createObject<EaseSineIn>(action);
}
EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createObject<EaseSineOut>(action);
}
EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createObject<EaseBackIn>(action);
}
EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createObject<EaseBackOut>(action);
}
EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createObject<EaseBounceOut>(action);
}
EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return createObject<EaseBounceIn>(action);
}

}  // namespace stage
