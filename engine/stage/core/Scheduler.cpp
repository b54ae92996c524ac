#include "stage/core/Scheduler.h"

#include <algorithm>

namespace stage {
namespace {

// Frame times are sums of float steps (1/70 s × 1.05); without a little slack a
// 1 s interval would fire one frame late whenever rounding leaves it just short.
constexpr double kTimeSlack = 1e-5;

}  // namespace

Scheduler::Timer* Scheduler::TargetTimers::find(TimerFn fn) {
    for (Timer& t : timers)
        if (!t.dead && t.fn == fn) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::TargetTimers::find(TimerFn fn) const {
    for (const Timer& t : timers)
        if (!t.dead && t.fn == fn) return &t;
    return nullptr;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetTimers* Scheduler::findTarget(const Ref* target) {
    auto it = targetIndex_.find(target);
    return it == targetIndex_.end() ? nullptr : &targets_[it->second];
}

const Scheduler::TargetTimers* Scheduler::findTarget(const Ref* target) const {
    auto it = targetIndex_.find(target);
    return it == targetIndex_.end() ? nullptr : &targets_[it->second];
}

Scheduler::TargetTimers& Scheduler::targetFor(Ref* target) {
    if (TargetTimers* existing = findTarget(target)) return *existing;
    TargetTimers entry;
    entry.target = target;
    entry.paused = pausedTargets_.count(target) > 0;
    targets_.push_back(std::move(entry));
    targetIndex_[target] = targets_.size() - 1;
    return targets_.back();
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) {
    auto it = updateIndex_.find(target);
    return it == updateIndex_.end() ? nullptr : &updates_[it->second];
}

void Scheduler::schedule(Ref* target, TimerFn fn, float interval, unsigned repeat, float delay, bool paused) {
    if (target == nullptr || fn == nullptr) return;
    if (paused) pauseTarget(target);
    TargetTimers& entry = targetFor(target);
    if (Timer* existing = entry.find(fn)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Timer timer;
    timer.fn = fn;
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    timer.waitingForDelay = delay > 0;
    timer.addedFrame = frame_;
    entry.timers.push_back(timer);
}

void Scheduler::scheduleOnce(Ref* target, TimerFn fn, float delay, bool paused) {
    // A zero delay still waits for the next frame: the first firing is never at once.
    schedule(target, fn, 0, 0, delay, paused);
}

void Scheduler::unschedule(Ref* target, TimerFn fn) {
    TargetTimers* entry = findTarget(target);
    if (entry == nullptr) return;
    Timer* timer = entry->find(fn);
    if (timer == nullptr) return;
    timer->dead = true;
    needsPrune_ = true;
    if (iterating_ == 0) pruneDeadEntries();
}

bool Scheduler::isScheduled(const Ref* target, TimerFn fn) const {
    const TargetTimers* entry = findTarget(target);
    return entry != nullptr && entry->find(fn) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, Updatable* updatable, bool paused) {
    if (target == nullptr || updatable == nullptr) return;
    if (paused) pauseTarget(target);
    if (findUpdate(target) != nullptr) return;
    UpdateEntry entry;
    entry.target = target;
    entry.updatable = updatable;
    entry.paused = pausedTargets_.count(target) > 0;
    entry.addedFrame = frame_;
    updateIndex_[target] = updates_.size();
    updates_.push_back(entry);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = updateIndex_.find(target);
    if (it == updateIndex_.end()) return;
    updates_[it->second].dead = true;
    needsPrune_ = true;
    updateIndex_.erase(it);
    if (iterating_ == 0) pruneDeadEntries();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    auto it = targetIndex_.find(target);
    if (it == targetIndex_.end()) return;
    for (Timer& timer : targets_[it->second].timers)
        timer.dead = true;
    needsPrune_ = true;
    // A timer scheduled again later registers the target anew, at the end of the order.
    targetIndex_.erase(it);
    if (iterating_ == 0) pruneDeadEntries();
}

void Scheduler::removeTarget(const Ref* target) {
    unscheduleAllForTarget(const_cast<Ref*>(target));
    pausedTargets_.erase(target);
}

void Scheduler::setPausedFlags(const Ref* target, bool paused) {
    if (TargetTimers* entry = findTarget(target)) entry->paused = paused;
    if (UpdateEntry* update = findUpdate(target)) update->paused = paused;
}

void Scheduler::pauseTarget(Ref* target) {
    if (target == nullptr) return;
    pausedTargets_.insert(target);
    setPausedFlags(target, true);
}

void Scheduler::resumeTarget(Ref* target) {
    if (pausedTargets_.erase(target) == 0) return;
    setPausedFlags(target, false);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets_.count(target) > 0;
}

void Scheduler::beginFrame() {
    ++frame_;
    frameOpen_ = true;
}

void Scheduler::updatePhase(float gameDt) {
    if (!frameOpen_) beginFrame();
    if (iterating_ == 0) tidy();
    ++iterating_;
    runUpdates(gameDt);
    runTimers(gameDt);
    --iterating_;
    frameOpen_ = false;
    if (iterating_ == 0) pruneDeadEntries();
}

void Scheduler::runUpdates(float gameDt) {
    // Index loop: updates may register more updates (they wait for the next frame).
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        const UpdateEntry& entry = updates_[i];
        if (entry.dead || entry.paused || entry.addedFrame == frame_) continue;
        RefPtr<Ref> keepAlive(entry.target);
        entry.updatable->update(gameDt);  // `entry` is not used after the call
    }
}

void Scheduler::runTimers(float gameDt) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        for (std::size_t j = 0;; ++j) {
            // Fetched afresh at each timer: a callback may add targets and timers.
            TargetTimers& entry = targets_[i];
            // A callback may pause its own target: the rest of its timers wait.
            if (entry.paused || j >= entry.timers.size()) break;
            Timer& timer = entry.timers[j];
            if (timer.dead || timer.addedFrame == frame_) continue;
            timer.elapsed += gameDt;
            const double due = timer.waitingForDelay ? timer.delay : timer.interval;
            if (timer.elapsed + kTimeSlack < due) continue;
            fire(entry, timer);
        }
    }
}

void Scheduler::fire(TargetTimers& entry, Timer& timer) {
    const float dt = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    timer.waitingForDelay = false;
    ++timer.fired;
    // Marked before the call, so the callback may schedule the same function afresh.
    if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) {
        timer.dead = true;
        needsPrune_ = true;
    }
    // The callback may add targets and timers: neither reference is used after it.
    const TimerFn fn = timer.fn;
    RefPtr<Ref> keepAlive(entry.target);
    (entry.target->*fn)(dt);
}

// Dead timers leave their target's list at once; emptied targets and dead
// updates leave the index at once (a new registration goes to the end of the
// order) but stay in place, skipped, until the next frame erases them: a
// teardown then does not shift the lists and rebuild the indexes once per node.
void Scheduler::pruneDeadEntries() {
    if (!needsPrune_) return;
    needsPrune_ = false;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        TargetTimers& entry = targets_[i];
        std::erase_if(entry.timers, [](const Timer& t) { return t.dead; });
        if (!entry.timers.empty() || entry.target == nullptr) continue;
        auto it = targetIndex_.find(entry.target);
        if (it != targetIndex_.end() && it->second == i) targetIndex_.erase(it);
        entry.target = nullptr;  // out of the index
        needsTidy_ = true;
    }
    if (std::any_of(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.dead; }))
        needsTidy_ = true;
}

void Scheduler::tidy() {
    if (!needsTidy_) return;
    needsTidy_ = false;
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.dead; });
    std::erase_if(targets_, [](const TargetTimers& entry) { return entry.timers.empty(); });
    // What is left is live and registered once: the indexes follow the new places.
    updateIndex_.clear();
    for (std::size_t i = 0; i < updates_.size(); ++i)
        updateIndex_[updates_[i].target] = i;
    targetIndex_.clear();
    for (std::size_t i = 0; i < targets_.size(); ++i)
        targetIndex_[targets_[i].target] = i;
}

void Scheduler::clear() {
    for (UpdateEntry& entry : updates_)
        entry.dead = true;
    for (TargetTimers& entry : targets_)
        for (Timer& timer : entry.timers)
            timer.dead = true;
    targetIndex_.clear();
    updateIndex_.clear();
    pausedTargets_.clear();
    needsPrune_ = true;
    if (iterating_ == 0) {
        pruneDeadEntries();
        tidy();
    }
    timeScale_ = 1.0f;
}

}  // namespace stage
