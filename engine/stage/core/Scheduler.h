#pragma once
// Timers of the game clock (Update Method and timers of the Game Loop).
//
// A frame runs, in this order: (1) every running action steps, (2) per-frame
// updates in the order they registered, (3) every other timer: targets in the
// order they first registered a timer, each target's timers in the order they
// were scheduled, (4) the autorelease drain. Every dt the game sees is game-clock
// seconds: real seconds times the global time scale.
//
// Interval timers accumulate time; when the sum reaches the interval the
// callback fires once with the accumulated time as its dt and the sum restarts at
// 0 (at most one firing per frame). The first firing comes one interval (or the
// given delay) after scheduling, never at once. Anything registered during a
// frame runs from the next frame on. A target's timers can be paused and resumed
// without losing their accumulated time.

#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stage/base/Ref.h"

namespace stage {

// A member function taking the elapsed game-clock seconds, keyed by its identity so
// that it can be unscheduled or re-scheduled (see `timerFn`).
using TimerFn = void (Ref::*)(float);

template <class T>
TimerFn timerFn(void (T::*fn)(float)) {
    return static_cast<TimerFn>(fn);
}

constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// Receives per-frame updates (nodes implement it with their virtual `update`).
class Updatable {
public:
    virtual ~Updatable() = default;
    virtual void update(float dt) = 0;
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Registers `target->fn` every `interval` game seconds (0 = every frame), fired
    // `repeat` + 1 times (kRepeatForever: until unscheduled), first after `delay`
    // (or after one interval when delay is 0). Scheduling a function already
    // scheduled for the target only changes its interval, never duplicates it.
    // The target is retained only while its callback runs. `paused` pauses the
    // whole target (nodes pass it while they are not running).
    void schedule(Ref* target, TimerFn fn, float interval, unsigned repeat = kRepeatForever, float delay = 0,
                  bool paused = false);
    // Fires once after `delay`.
    void scheduleOnce(Ref* target, TimerFn fn, float delay, bool paused = false);
    // No-op when not scheduled; safe inside the callback itself.
    void unschedule(Ref* target, TimerFn fn);
    bool isScheduled(const Ref* target, TimerFn fn) const;

    // Per-frame update of `target` (calls `updatable->update(dt)`); registering twice is a no-op.
    void scheduleUpdate(Ref* target, Updatable* updatable, bool paused = false);
    void unscheduleUpdate(Ref* target);

    // Custom timers and the per-frame update of one target (not its actions).
    void unscheduleAllForTarget(Ref* target);
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Opens a frame: anything registered from now until the frame's end runs from
    // the next frame on. The director calls it before the action pass; without it
    // `updatePhase` opens the frame itself.
    void beginFrame();
    // Runs phases (2) and (3) of a frame with game-clock seconds (real × time scale).
    void updatePhase(float gameDt);
    // Forgets the target entirely: timers, per-frame update and pause state (a
    // destroyed node calls it, so the scheduler never holds a dangling target).
    void removeTarget(const Ref* target);
    // Removes everything (engine reset).
    void clear();

private:
    // Everything is kept by value. Timers lie in one array in the order they
    // run: targets in the order of their registration, each target's timers in
    // the order they were scheduled. Callbacks may register and remove timers,
    // so the passes hold indexes, never references, across a callback; what is
    // scheduled during a pass waits beside the array until the pass ends, and
    // dead timers and updates are erased (and the indexes rebuilt) only between
    // passes.
    struct Timer {
        double elapsed = 0;
        std::uint64_t addedFrame = 0;
        float interval = 0;
        float delay = 0;
        bool waitingForDelay = false;
        bool dead = false;
        bool paused = false;  // its target is paused
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        std::uint64_t registration = 0;  // of its target: the array is sorted by it
        Ref* target = nullptr;
        TimerFn fn = nullptr;
    };
    struct UpdateEntry {
        Ref* target = nullptr;
        Updatable* updatable = nullptr;
        bool paused = false;
        bool dead = false;
        std::uint64_t addedFrame = 0;
    };
    // A target's place in the order of timers, while it has any.
    struct Registration {
        std::uint64_t number = 0;
        std::size_t live = 0;  // timers not dead
    };

    Timer* findTimer(const Ref* target, TimerFn fn);
    const Timer* findTimer(const Ref* target, TimerFn fn) const;
    // Calls `visit` on every timer of the target's registration, waiting ones included.
    template <class Visit>
    void forEachTimerOf(std::uint64_t registration, Visit visit);
    Registration& registrationFor(Ref* target);
    UpdateEntry* findUpdate(const Ref* target);
    void setPausedFlags(const Ref* target, bool paused);
    void killTimer(Timer& timer);
    void runUpdates(float gameDt);
    void runTimers(float gameDt);
    void fire(std::size_t index);
    void placeWaitingTimers();
    void insertTimer(const Timer& timer);
    void pruneDeadEntries();
    void tidy();

    float timeScale_ = 1.0f;
    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    std::vector<Timer> waiting_;  // scheduled during a pass
    std::unordered_map<const Ref*, Registration> registrations_;
    std::uint64_t nextRegistration_ = 0;
    std::vector<const Ref*> emptiedTargets_;  // registrations that lost their last timer
    std::unordered_map<const Ref*, std::size_t> updateIndex_;
    // Kept apart from the timers so that a pause outlives a target's last
    // timer and the timer order stays that of the first timer registration.
    std::unordered_set<const Ref*> pausedTargets_;
    std::uint64_t frame_ = 0;
    bool frameOpen_ = false;
    int iterating_ = 0;
    bool needsPrune_ = false;  // a timer or update died since the last prune
    bool needsTidy_ = false;   // entries wait to be erased (see `tidy`)
};

}  // namespace stage
