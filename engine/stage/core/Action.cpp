/*
 * Keeps the target, clock and done state of actions, turning each step into an `update` with the
 * progress reached.
 */
#include "stage/core/Action.h"

#include <algorithm>

#include "stage/core/ActionRecord.h"

namespace stage {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    stopRequested_ = false;
}

void Action::stop() {
    // `originalTarget_` stays set, since the manager looks there first when removing an action.
    target_ = nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    // A negative dt may rewind the clock, but not below zero.
    elapsed_ = std::max(0.0f, elapsed_ + dt);
    update(intervalProgress(elapsed_, duration_));
}

bool ActionInterval::isDone() const {
    // `firstTick_` keeps even a zero-duration action unfinished until it has stepped once.
    return !firstTick_ && intervalEnded(elapsed_, duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    update(1.0f);
    done_ = true;
}

}  // namespace stage
