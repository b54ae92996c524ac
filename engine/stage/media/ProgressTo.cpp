/*
 * Moves a progress timer's percentage in a straight line between two values. Starting casts the
 * target to a timer once, and each update writes through that pointer. ProgressTo reuses this and
 * replaces just the start value when it starts.
 */
#include "stage/media/ProgressTo.h"

#include "stage/base/Log.h"
#include "stage/media/ProgressTimer.h"

namespace stage {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createObject<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    if (!initWithDuration(duration)) return false;
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    if (target != nullptr && timer_ == nullptr)
        STAGE_LOG_WARN("progress", "a progress action runs on a node that is not a progress timer; ignored");
}

void ProgressFromTo::update(float t) {
    if (timer_ == nullptr || target_ == nullptr) return;
    // From 20 to 80, t = 0.25 gives 35. From t = 1 on, the end value is set as given, free of
    // rounding.
    timer_->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

Action* ProgressFromTo::clone() const {
    return ProgressFromTo::create(duration_, from_, to_);
}

Action* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(duration_, to_, from_);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createObject<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    return ProgressFromTo::init(duration, 0, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Must follow the base call, which sets timer_. It replaces the 0 from init on each start, so
    // a repeated run begins at the percentage then current.
    if (timer_) from_ = timer_->getPercentage();
}

Action* ProgressTo::clone() const {
    return ProgressTo::create(duration_, to_);
}

}  // namespace stage
