#include "stage/core/Action.h"

#include <algorithm>

namespace stage {
namespace {

// Durations are reached by sums of float frame steps; a sum left a rounding error
// short of the end still counts as the end, so the action lands exactly.
constexpr float kTimeSlack = 1e-5f;

}  // namespace

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    stopRequested_ = false;
}

void Action::stop() {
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
    elapsed_ = std::max(0.0f, elapsed_ + dt);
    if (duration_ <= 0 || elapsed_ + kTimeSlack >= duration_) {
        update(1.0f);
        return;
    }
    update(std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

bool ActionInterval::isDone() const {
    return !firstTick_ && (duration_ <= 0 || elapsed_ + kTimeSlack >= duration_);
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
