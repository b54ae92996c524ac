#include "stage/core/Scheduler.h"

#include <algorithm>

namespace stage {
namespace {

// Frame times are sums of float steps (1/70 s × 1.05); without a little slack a
// 1 s interval would fire one frame late whenever rounding leaves it just short.
constexpr double kTimeSlack = 1e-5;

}  // namespace

struct Scheduler::Timer {
    TimerFn fn = nullptr;
    float interval = 0;
    unsigned repeat = kRepeatForever;
    float delay = 0;
    double elapsed = 0;
    unsigned fired = 0;
    bool waitingForDelay = false;
    bool dead = false;
    std::uint64_t addedFrame = 0;
};

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    Updatable* updatable = nullptr;
    bool paused = false;
    bool dead = false;
    std::uint64_t addedFrame = 0;
};

struct Scheduler::TargetTimers {
    Ref* target = nullptr;
    bool paused = false;
    // By value, for a walk without indirections: callbacks may append to the
    // list, so no reference to a timer is kept across a callback.
    std::vector<Timer> timers;

    Timer* find(TimerFn fn) {
        for (Timer& t : timers)
            if (!t.dead && t.fn == fn) return &t;
        return nullptr;
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetTimers* Scheduler::findTarget(const Ref* target) const {
    auto it = targetIndex_.find(target);
    return it == targetIndex_.end() ? nullptr : it->second;
}

Scheduler::TargetTimers& Scheduler::targetFor(Ref* target) {
    if (TargetTimers* existing = findTarget(target)) return *existing;
    auto entry = std::make_unique<TargetTimers>();
    entry->target = target;
    entry->paused = pausedTargets_.count(target) > 0;
    TargetTimers* raw = entry.get();
    targets_.push_back(std::move(entry));
    targetIndex_[target] = raw;
    return *raw;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    auto it = updateIndex_.find(target);
    return it == updateIndex_.end() ? nullptr : it->second;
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
    TargetTimers* entry = findTarget(target);
    return entry != nullptr && entry->find(fn) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, Updatable* updatable, bool paused) {
    if (target == nullptr || updatable == nullptr) return;
    if (paused) pauseTarget(target);
    if (findUpdate(target) != nullptr) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->updatable = updatable;
    entry->paused = pausedTargets_.count(target) > 0;
    entry->addedFrame = frame_;
    updateIndex_[target] = entry.get();
    updates_.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = updateIndex_.find(target);
    if (it == updateIndex_.end()) return;
    it->second->dead = true;
    needsPrune_ = true;
    updateIndex_.erase(it);
    if (iterating_ == 0) pruneDeadEntries();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    auto it = targetIndex_.find(target);
    if (it == targetIndex_.end()) return;
    for (Timer& timer : it->second->timers)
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
        UpdateEntry* entry = updates_[i].get();
        if (entry->dead || entry->paused || entry->addedFrame == frame_) continue;
        RefPtr<Ref> keepAlive(entry->target);
        entry->updatable->update(gameDt);
    }
}

void Scheduler::runTimers(float gameDt) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        TargetTimers* entry = targets_[i].get();
        for (std::size_t j = 0; j < entry->timers.size(); ++j) {
            // A callback may pause its own target: the rest of its timers wait.
            if (entry->paused) break;
            Timer& timer = entry->timers[j];
            if (timer.dead || timer.addedFrame == frame_) continue;
            timer.elapsed += gameDt;
            double due = timer.waitingForDelay ? timer.delay : timer.interval;
            if (timer.elapsed + kTimeSlack < due) continue;

            float dt = static_cast<float>(timer.elapsed);
            timer.elapsed = 0;
            timer.waitingForDelay = false;
            ++timer.fired;
            // Marked before the call, so the callback may schedule the same function afresh.
            if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) {
                timer.dead = true;
                needsPrune_ = true;
            }
            // The callback may append to this target's timers: `timer` is not used after it.
            const TimerFn fn = timer.fn;
            RefPtr<Ref> keepAlive(entry->target);
            (entry->target->*fn)(dt);
        }
    }
}

void Scheduler::pruneDeadEntries() {
    if (!needsPrune_) return;
    needsPrune_ = false;
    std::erase_if(updates_, [](const auto& u) { return u->dead; });
    for (auto& entry : targets_)
        std::erase_if(entry->timers, [](const Timer& t) { return t.dead; });
    std::erase_if(targets_, [this](const auto& entry) {
        if (!entry->timers.empty()) return false;
        auto it = targetIndex_.find(entry->target);
        if (it != targetIndex_.end() && it->second == entry.get()) targetIndex_.erase(it);
        return true;
    });
}

void Scheduler::clear() {
    for (auto& entry : updates_)
        entry->dead = true;
    for (auto& entry : targets_)
        for (Timer& timer : entry->timers)
            timer.dead = true;
    targetIndex_.clear();
    updateIndex_.clear();
    pausedTargets_.clear();
    needsPrune_ = true;
    if (iterating_ == 0) pruneDeadEntries();
    timeScale_ = 1.0f;
}

}  // namespace stage
