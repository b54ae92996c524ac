#include "stage/core/Scheduler.h"

#include <algorithm>

namespace stage {
namespace {

// Frame times are sums of float steps (1/70 s × 1.05); without a little slack a
// 1 s interval would fire one frame late whenever rounding leaves it just short.
constexpr double kTimeSlack = 1e-5;

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The array is sorted by registration, so a target's timers are one stretch of
// it; those scheduled during the running pass wait apart.
template <class Visit>
void Scheduler::forEachTimerOf(std::uint64_t registration, Visit visit) {
    auto before = [](const Timer& timer, std::uint64_t number) { return timer.registration < number; };
    auto it = std::lower_bound(timers_.begin(), timers_.end(), registration, before);
    for (; it != timers_.end() && it->registration == registration; ++it)
        visit(*it);
    for (Timer& timer : waiting_)
        if (timer.registration == registration) visit(timer);
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, TimerFn fn) {
    auto it = registrations_.find(target);
    if (it == registrations_.end()) return nullptr;
    Timer* found = nullptr;
    forEachTimerOf(it->second.number, [&](Timer& timer) {
        if (found == nullptr && !timer.dead && timer.fn == fn) found = &timer;
    });
    return found;
}

const Scheduler::Timer* Scheduler::findTimer(const Ref* target, TimerFn fn) const {
    return const_cast<Scheduler*>(this)->findTimer(target, fn);
}

Scheduler::Registration& Scheduler::registrationFor(Ref* target) {
    auto [it, added] = registrations_.try_emplace(target);
    if (added) it->second.number = nextRegistration_++;
    return it->second;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) {
    auto it = updateIndex_.find(target);
    return it == updateIndex_.end() ? nullptr : &updates_[it->second];
}

void Scheduler::schedule(Ref* target, TimerFn fn, float interval, unsigned repeat, float delay, bool paused) {
    if (target == nullptr || fn == nullptr) return;
    if (paused) pauseTarget(target);
    if (Timer* existing = findTimer(target, fn)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Registration& registration = registrationFor(target);
    ++registration.live;
    Timer timer;
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    timer.waitingForDelay = delay > 0;
    timer.addedFrame = frame_;
    timer.paused = pausedTargets_.count(target) > 0;
    timer.registration = registration.number;
    timer.target = target;
    timer.fn = fn;
    if (iterating_ > 0)
        waiting_.push_back(timer);
    else
        insertTimer(timer);
}

// After the target's other timers, before those of later registrations.
void Scheduler::insertTimer(const Timer& timer) {
    auto after = [](std::uint64_t number, const Timer& t) { return number < t.registration; };
    timers_.insert(std::upper_bound(timers_.begin(), timers_.end(), timer.registration, after), timer);
}

void Scheduler::placeWaitingTimers() {
    for (const Timer& timer : waiting_)
        if (!timer.dead) insertTimer(timer);
    waiting_.clear();
}

void Scheduler::scheduleOnce(Ref* target, TimerFn fn, float delay, bool paused) {
    // A zero delay still waits for the next frame: the first firing is never at once.
    schedule(target, fn, 0, 0, delay, paused);
}

void Scheduler::killTimer(Timer& timer) {
    timer.dead = true;
    needsPrune_ = true;
    auto it = registrations_.find(timer.target);
    if (it == registrations_.end() || it->second.number != timer.registration) return;
    if (--it->second.live == 0) emptiedTargets_.push_back(timer.target);
}

void Scheduler::unschedule(Ref* target, TimerFn fn) {
    Timer* timer = findTimer(target, fn);
    if (timer == nullptr) return;
    killTimer(*timer);
    if (iterating_ == 0) pruneDeadEntries();
}

bool Scheduler::isScheduled(const Ref* target, TimerFn fn) const {
    return findTimer(target, fn) != nullptr;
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
    auto it = registrations_.find(target);
    if (it == registrations_.end()) return;
    forEachTimerOf(it->second.number, [](Timer& timer) { timer.dead = true; });
    needsPrune_ = true;
    // A timer scheduled again later registers the target anew, at the end of the order.
    registrations_.erase(it);
    if (iterating_ == 0) pruneDeadEntries();
}

void Scheduler::removeTarget(const Ref* target) {
    unscheduleAllForTarget(const_cast<Ref*>(target));
    pausedTargets_.erase(target);
}

void Scheduler::setPausedFlags(const Ref* target, bool paused) {
    if (auto it = registrations_.find(target); it != registrations_.end())
        forEachTimerOf(it->second.number, [paused](Timer& timer) { timer.paused = paused; });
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
    if (iterating_ > 0) return;
    placeWaitingTimers();
    pruneDeadEntries();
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
    // Timers scheduled by the callbacks wait apart: the array neither grows nor moves.
    const std::size_t count = timers_.size();
    const std::uint64_t frame = frame_;
    const double dt = gameDt;
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        // A callback may pause its own target: the rest of its timers wait.
        if (timer.paused || timer.dead || timer.addedFrame == frame) continue;
        timer.elapsed += dt;
        const double due = timer.waitingForDelay ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeSlack < due) continue;
        fire(i);
    }
}

void Scheduler::fire(std::size_t index) {
    Timer& timer = timers_[index];
    const float dt = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    timer.waitingForDelay = false;
    ++timer.fired;
    // Marked before the call, so the callback may schedule the same function afresh.
    if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) killTimer(timer);
    // The callback may schedule and remove timers: the reference is not used after it.
    Ref* target = timer.target;
    const TimerFn fn = timer.fn;
    RefPtr<Ref> keepAlive(target);
    (target->*fn)(dt);
}

// A target whose timers all died leaves the order at once (a new registration
// goes to the end of it); dead updates leave the index at once. The dead stay
// in place, skipped, until the next frame erases them: a teardown then does not
// shift the arrays and rebuild the indexes once per node.
void Scheduler::pruneDeadEntries() {
    if (!needsPrune_) return;
    needsPrune_ = false;
    needsTidy_ = true;
    for (const Ref* target : emptiedTargets_) {
        auto it = registrations_.find(target);
        if (it != registrations_.end() && it->second.live == 0) registrations_.erase(it);
    }
    emptiedTargets_.clear();
}

void Scheduler::tidy() {
    if (!needsTidy_) return;
    needsTidy_ = false;
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.dead; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    // What is left is live and registered once: the index follows the new places.
    updateIndex_.clear();
    for (std::size_t i = 0; i < updates_.size(); ++i)
        updateIndex_[updates_[i].target] = i;
}

void Scheduler::clear() {
    for (UpdateEntry& entry : updates_)
        entry.dead = true;
    for (Timer& timer : timers_)
        timer.dead = true;
    for (Timer& timer : waiting_)
        timer.dead = true;
    registrations_.clear();
    emptiedTargets_.clear();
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
