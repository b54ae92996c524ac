/*
 * Implements the actions that wait, call back or drive other actions: in order, side by side, a
 * set number of times or without end. The composites retain their children in init and release
 * them in the destructor; starting one only resets its progress, and the children start in later
 * updates. Apart from two short paths for a child in mid-run, children are driven by driveChild.
 * As a callback may stop or restart the composite that is running it, run_ changes at each start
 * and at each stop of an active composite, and the driving loops return once it differs from the
 * value they began with.
 */
#include "stage/actions/FlowActions.h"

#include <algorithm>
#include <utility>

#include <typeinfo>

#include "stage/actions/CompositeScope.h"
#include "stage/base/Log.h"
#include "stage/core/ActionRecord.h"
#include "stage/core/ActionRecordBuilder.h"

namespace stage {

namespace {

constexpr const char* kLogTag = "actions";

// The record of a composite kind, before its children.
ActionRecord compositeRecord(ActionKind kind, float duration) {
    ActionRecord record;
    record.kind = kind;
    record.duration = duration;
    return record;
}

// A callback in the step just taken started or stopped this composite (its run
// changed), or asked the runner to stop the outermost composite around it.
bool interrupted(unsigned run, unsigned currentRun) {
    // Comparing run numbers also catches a restart, after which the composite is active again: the
    // stop and the start have moved run_ by two.
    return run != currentRun || CompositeScope::outermostStopRequested();
}

// Takes one child of a composite through its life at this update: starts it when
// it has not started, updates it while it runs, else ends it (update(1), then
// stop). Any of these calls may run callbacks that start or stop
// the composite itself; the composite must then return without touching anything.
template <class WasInterrupted>
ChildState driveChild(FiniteTimeAction* child, bool& started, Node* target, ChildTiming timing,
                      WasInterrupted wasInterrupted) {
    if (!started) {
        // Set before the call, so that a stop coming from inside startWithTarget finds the child
        // started and stops it.
        started = true;
        child->startWithTarget(target);
        if (wasInterrupted()) return ChildState::Interrupted;
    }
    if (timing.running) {
        child->update(timing.progress);
        return wasInterrupted() ? ChildState::Interrupted : ChildState::Running;
    }
    // A child started just above can come here directly, so one whose whole time fell within a
    // single frame still reaches its end state.
    child->update(1);
    if (wasInterrupted()) return ChildState::Interrupted;
    // Cleared before the call, so that a composite stopped from inside child->stop() does not stop
    // this child a second time.
    started = false;
    child->stop();
    return wasInterrupted() ? ChildState::Interrupted : ChildState::Ended;
}

// Returns the non-null actions in their given order, each holding one reference that the caller
// must release. An action listed twice is kept twice, with a reference for each place.
std::vector<FiniteTimeAction*> retainedWithoutNulls(const std::vector<FiniteTimeAction*>& actions,
                                                    const char* kind) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == nullptr) {
            STAGE_LOG_WARN(kLogTag, "%s: action %zu of %zu is null, skipped", kind, i + 1, actions.size());
            continue;
        }
        actions[i]->retain();
        kept.push_back(actions[i]);
    }
    return kept;
}

}  // namespace

// --- DelayTime --------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createObject<DelayTime>(duration);
}

// --- CallFunc, CallFuncN ----------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createObject<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}

void CallFunc::update(float /*t*/) {
    // Calling an empty std::function throws, so an action without a callback does nothing instead.
    if (!callback_) return;
    // The callback may drop the last outside reference to this action (it stops
    // the action that holds it); its closure must live until it returns.
    RefPtr<CallFunc> keepAlive(this);
    callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createObject<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    callback_ = std::move(callback);
    return true;
}

void CallFuncN::update(float /*t*/) {
    if (!callback_) return;
    // The same guard as in CallFunc: callback_ is a member and would be destroyed with this action
    // while still running.
    RefPtr<CallFuncN> keepAlive(this);
    callback_(target_);
}

// --- Sequence ---------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Sequence>(actions);
}

// Lays the actions end to end on one time line: durations 1, 0 and 2 give starts 0, 1 and 1 and a
// total of 3. A negative duration counts as 0, and an empty list gives a sequence of duration 0.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float time = 0;
    for (FiniteTimeAction* action : retainedWithoutNulls(actions, "sequence")) {
        const float start = time;
        time += std::max(action->getDuration(), 0.0f);
        // Measured between the rounded sums, so it may differ slightly from getDuration(); a
        // duration too small to change the sum becomes a length of 0.
        const float length = time - start;
        steps_.push_back({action, start, time, length, start + length});
    }
    return initWithDuration(time);
}

Sequence::~Sequence() {
    for (Step& step : steps_)
        step.action->release();
}

bool Sequence::buildRecords(ActionRecordBuilder& builder) const {
    // An exact type match, so a subclass is refused along with any sequence that holds a child
    // which cannot be recorded.
    if (typeid(*this) != typeid(Sequence)) return false;
    ActionRecord record = compositeRecord(ActionKind::Sequence, duration_);
    record.sequence = {static_cast<std::uint32_t>(steps_.size()), 0, 1};
    const std::size_t at = builder.open(record);
    for (const Step& step : steps_) {
        // Read before the child is added, so that placeStep below can refer to the place where
        // that child's records begin.
        const std::size_t child = builder.size();
        if (!builder.child(step.action)) return false;
        builder.placeStep(child, step.start, step.length, dueTime(step.boundary, duration_),
                          &step == &steps_.back());
    }
    builder.close(at);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    if (active_) stop();
    ActionInterval::startWithTarget(target);
    // No step is started here; the first one starts in the first update that reaches driveChild.
    current_ = 0;
    currentStarted_ = false;
    active_ = true;
    ++run_;
}

void Sequence::update(float t) {
    if (!active_) return;
    // Most updates fall inside the running step: one inner update and nothing
    // after it, the same as the first turn of `advance`'s loop.
    if (currentStarted_ && current_ < steps_.size()) {
        const Step& step = steps_[current_];
        const bool last = current_ + 1 == steps_.size();
        const float now = t * duration_;
        // The length test also guards the division below. The last step stays on this path up to
        // the end of the sequence and keeps currentStarted_ set, so it is stop() that ends it.
        if (step.length > 0 && (last || !reachedBoundary(now, step.boundary, duration_))) {
            CompositeScope scope(this);
            // With start 1 and length 2, now = 2 gives progress 0.5. At t == 1 the last step gets
            // exactly 1, which the rounded quotient might miss.
            step.action->update(last && t == 1.0f ? 1.0f : (now - step.start) / step.length);
            return;
        }
    }
    advance(t);
}

// Kept out of `update` so that the common path stays small.
[[gnu::noinline]] void Sequence::advance(float t) {
    CompositeScope scope(this);
    // Once a callback inside a step interrupted this sequence, this call must
    // not touch the steps or the target again.
    const unsigned run = run_;
    const float now = t * duration_;
    // One update can cross several steps. With lengths 1, 1 and 2 and now = 2.5, the first two are
    // started, brought to 1 and stopped in order, then the third starts and gets 0.25.
    while (current_ < steps_.size()) {
        const Step& step = steps_[current_];
        const ChildTiming timing =
            stepTiming(now, t, step.start, step.length, dueTime(step.boundary, duration_),
                       current_ + 1 == steps_.size());
        if (driveChild(step.action, currentStarted_, target_, timing,
                       [&] { return interrupted(run, run_); }) != ChildState::Ended)
            return;
        // Only an ended step gets here, and driveChild has cleared currentStarted_, so the next
        // turn of the loop starts the following step.
        ++current_;
    }
}

void Sequence::stop() {
    if (active_) {
        // The state changes before the step is stopped, so a callback run by that stop finds the
        // sequence inactive, and an advance() still on the call stack sees the new run_ and
        // returns.
        active_ = false;
        ++run_;
        // Once the last step has ended, current_ equals the number of steps and there is nothing
        // to stop.
        if (currentStarted_ && current_ < steps_.size()) {
            currentStarted_ = false;
            steps_[current_].action->stop();
        }
    }
    ActionInterval::stop();
}

// --- Spawn ------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Spawn>(actions);
}

// A spawn lasts as long as its longest action: durations 1, 3 and 2 give 3. Starting from 0 also
// covers an empty list and negative durations.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : retainedWithoutNulls(actions, "spawn")) {
        longest = std::max(longest, action->getDuration());
        parts_.push_back({action, false, false});
    }
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (Part& part : parts_)
        part.action->release();
}

bool Spawn::buildRecords(ActionRecordBuilder& builder) const {
    if (typeid(*this) != typeid(Spawn)) return false;
    const std::size_t at = builder.open(compositeRecord(ActionKind::Spawn, duration_));
    for (const Part& part : parts_)
        if (!builder.child(part.action)) return false;
    builder.close(at);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    if (active_) stop();
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_)
        part.started = part.finished = false;
    active_ = true;
    ++run_;
}

void Spawn::update(float t) {
    if (!active_) return;
    CompositeScope scope(this);
    const unsigned run = run_;
    const float now = t * duration_;
    for (Part& part : parts_) {
        // driveChild clears started when a part ends, so without this test a short part would
        // start again while longer ones are still running.
        if (part.finished) continue;
        // All parts begin with the spawn, so each is timed from now and its own duration, with no
        // start offset.
        const ChildTiming timing = partTiming(now, t, part.action->getDuration(), duration_);
        const ChildState state =
            driveChild(part.action, part.started, target_, timing, [&] { return interrupted(run, run_); });
        // The parts after this one get nothing in this update, as the spawn may already be stopped
        // or running afresh.
        if (state == ChildState::Interrupted) return;
        if (state == ChildState::Ended) part.finished = true;
    }
}

void Spawn::stop() {
    if (active_) {
        active_ = false;
        ++run_;
        for (Part& part : parts_) {
            // Finished parts were stopped by driveChild. A part whose own stop led here is skipped
            // too, because its started flag was cleared before that call.
            if (!part.started || part.finished) continue;
            part.finished = true;
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

// --- Repeat -----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createObject<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    times_ = times;
    if (action == nullptr) {
        STAGE_LOG_WARN(kLogTag, "repeat: the action to repeat is null, nothing repeated");
        // Init still succeeds: with inner_ null and duration 0, update returns without doing
        // anything.
        return initWithDuration(0);
    }
    inner_ = action;
    inner_->retain();
    // Four turns of 0.5 give 2; with times 0 the duration is 0 and the loop in update never runs.
    return initWithDuration(std::max(action->getDuration(), 0.0f) * static_cast<float>(times));
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

bool Repeat::buildRecords(ActionRecordBuilder& builder) const {
    // Without an inner action there is no child to record, so that case is refused as well.
    if (typeid(*this) != typeid(Repeat) || inner_ == nullptr) return false;
    ActionRecord record = compositeRecord(ActionKind::Repeat, duration_);
    record.repeat = {times_, 0};
    const std::size_t at = builder.open(record);
    if (!builder.child(inner_)) return false;
    builder.close(at);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    if (active_) stop();
    ActionInterval::startWithTarget(target);
    turn_ = 0;
    innerStarted_ = false;
    active_ = true;
    ++run_;
}

void Repeat::update(float t) {
    if (!active_ || inner_ == nullptr) return;
    CompositeScope scope(this);
    const unsigned run = run_;
    const float now = t * duration_;
    const float length = std::max(inner_->getDuration(), 0.0f);
    // One update can finish several turns. With length 0.5, four turns and a first update at now =
    // 1.2, two turns run to their end and the third gets 0.4.
    while (turn_ < times_) {
        // Multiplied out rather than added up turn by turn, so that rounding errors do not pile up
        // over many turns.
        const float turnStart = length * static_cast<float>(turn_);
        const ChildTiming timing = stepTiming(now, t, turnStart, length,
                                              dueTime(turnStart + length, duration_), turn_ + 1 == times_);
        if (driveChild(inner_, innerStarted_, target_, timing, [&] { return interrupted(run, run_); }) !=
            ChildState::Ended)
            return;
        // innerStarted_ is false again at this point, so the same inner action is started anew for
        // the next turn.
        ++turn_;
    }
}

void Repeat::stop() {
    if (active_) {
        active_ = false;
        ++run_;
        if (innerStarted_) {
            innerStarted_ = false;
            inner_->stop();
        }
    }
    ActionInterval::stop();
}

// --- RepeatForever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createObject<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (action == nullptr) {
        // Done at its first step, so the runner drops it.
        STAGE_LOG_WARN(kLogTag, "repeat forever: the action to repeat is null, nothing repeated");
        return true;
    }
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

bool RepeatForever::buildRecords(ActionRecordBuilder& builder) const {
    if (typeid(*this) != typeid(RepeatForever) || inner_ == nullptr) return false;
    // An endless loop has no total duration, so the record carries 0 and the length of one turn
    // goes into its forever part.
    ActionRecord record = compositeRecord(ActionKind::RepeatForever, 0);
    const float length = std::max(inner_->getDuration(), 0.0f);
    record.forever = {0, length, dueTime(length, length)};
    const std::size_t at = builder.open(record);
    if (!builder.child(inner_)) return false;
    builder.close(at);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    if (active_) stop();
    Action::startWithTarget(target);
    turnElapsed_ = 0;
    innerStarted_ = false;
    active_ = true;
    ++run_;
}

// Works from the raw time step, as there is no total duration to measure progress against;
// turnElapsed_ holds the time since the current turn began.
void RepeatForever::step(float dt) {
    if (!active_ || inner_ == nullptr) return;
    turnElapsed_ += dt;
    // Most steps fall inside the running turn: one inner update and nothing
    // after it, the same as the first turn of `runTurns`'s loop.
    if (innerStarted_) {
        const float length = std::max(inner_->getDuration(), 0.0f);
        if (length > 0 && !reachedBoundary(turnElapsed_, length, length)) {
            CompositeScope scope(this);
            inner_->update(turnElapsed_ / length);
            return;
        }
    }
    runTurns();
}

[[gnu::noinline]] void RepeatForever::runTurns() {
    CompositeScope scope(this);
    const unsigned run = run_;
    // Counts the turns finished within this one step, not those since the start.
    for (int turn = 0;; ++turn) {
        const float length = std::max(inner_->getDuration(), 0.0f);
        const ChildTiming timing = turnTiming(turnElapsed_, length, dueTime(length, length));
        if (driveChild(inner_, innerStarted_, target_, timing, [&] { return interrupted(run, run_); }) !=
            ChildState::Ended)
            return;
        // The overshoot goes to the next turn: with length 0.5 and 0.7 elapsed, 0.2 remains and
        // the next turn gets progress 0.4. The max keeps the remainder from falling below 0.
        turnElapsed_ = std::max(turnElapsed_ - length, 0.0f);
        // A zero-duration action gets one turn per step (else this loop would
        // never end); the next turn starts at the next step.
        if (length <= 0 || turn >= kMaxTurnsPerStep) {
            // Time left over at the turn limit is dropped, so one very long step does not leave
            // later steps catching up.
            turnElapsed_ = 0;
            return;
        }
    }
}

void RepeatForever::stop() {
    if (active_) {
        active_ = false;
        // Makes a runTurns() call that is still in progress return instead of starting another
        // turn.
        ++run_;
        if (innerStarted_) {
            innerStarted_ = false;
            inner_->stop();
        }
    }
    Action::stop();
}

}  // namespace stage
