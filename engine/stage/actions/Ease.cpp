/*
 * Wraps one interval action and forwards start, update and stop to it, bending the progress by a
 * curve on the way. init takes over the inner action's duration and a reference to it, which the
 * destructor gives back. The active_ flag ties the calls together: an update outside a start and
 * stop pair does nothing, and the inner action is stopped once for each start.
 */
#include "stage/actions/Ease.h"

#include "stage/actions/CompositeScope.h"
#include "stage/base/Log.h"
#include "stage/core/ActionRecordBuilder.h"

namespace stage {

// --- ActionEase -------------------------------------------------------------------

bool ActionEase::init(ActionInterval* action) {
    if (action == nullptr) {
        STAGE_LOG_WARN("actions", "ease: the action to ease is null");
        return false;
    }
    // The inner action is stored and retained only after the last check that can fail, so the
    // destructor finds null after a failed init.
    if (!initWithDuration(action->getDuration())) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    // A restart ends the earlier run first, so the inner action sees a stop before its next start.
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
    inner_->update(easeBy(curve_, t));
}

bool ActionEase::buildRecords(ActionRecordBuilder& builder) const {
    if (typeid(*this) != *type_) return false;
    ActionRecord record;
    record.kind = ActionKind::Ease;
    record.duration = duration_;
    record.curve = curve_;
    const std::size_t at = builder.open(record);
    if (!builder.child(inner_)) return false;
    builder.close(at);
    return true;
}

void ActionEase::stop() {
    if (active_) {
        // Cleared before the inner stop, so a callback that stops this ease again cannot stop the
        // inner action twice.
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
