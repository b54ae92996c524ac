#pragma once
// Actions that order other actions in time: waits, callbacks, sequences,
// parallel groups and repeats.
//
// Composites hold a reference to their inner actions and never clone them, so
// an action can belong to one composite only. They drive their inner actions
// through startWithTarget / update / stop, which is why any of them (a
// sequence, a spawn, a repeat) can be eased as a whole. A callback may stop the
// composite that runs it, other actions, or remove the target: the composite
// notices that it was stopped and touches nothing more in that step. A null
// inner action is skipped with a log line.

#include <concepts>
#include <cstddef>
#include <functional>
#include <vector>

#include "stage/actions/LeafAction.h"
#include "stage/core/Action.h"

namespace stage {

// A leaf that changes nothing: it only takes its time.
class DelayTime : public LeafAction {
public:
    static DelayTime* create(float duration);
    DelayTime() : LeafAction(ActionKind::Delay, typeid(DelayTime)) {}
    bool init(float duration) { return initWithDuration(duration); }
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void update(float t) override;

private:
    std::function<void()> callback_;
};

// Calls back with the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    void update(float t) override;

private:
    std::function<void(Node*)> callback_;
};

// Runs its actions one after the other; the duration is their sum. Actions due
// in the same step (instants, zero durations, ends of short actions) all run in
// that step, in order, each ending in its final state before the next starts.
class Sequence : public ActionInterval {
public:
    template <class... Actions>
    requires(std::convertible_to<Actions, FiniteTimeAction*>&&...) static Sequence* create(
        Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    // For sequences whose length is known only at run time.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    bool buildRecords(ActionRecordBuilder& builder) const override;

private:
    struct Step {
        FiniteTimeAction* action;
        float start;
        float end;
        float length;  // end − start, and start + length, as every update computes them
        float boundary;
    };
    // The general walk through the steps, for a step's start or end.
    void advance(float t);

    std::vector<Step> steps_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    bool active_ = false;
    unsigned run_ = 0;
};

// Runs its actions together; the duration is the longest of theirs. A shorter
// action ends (in its final state) when its own time is up.
class Spawn : public ActionInterval {
public:
    template <class... Actions>
    requires(std::convertible_to<Actions, FiniteTimeAction*>&&...) static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    bool buildRecords(ActionRecordBuilder& builder) const override;

private:
    struct Part {
        FiniteTimeAction* action;
        bool started;
        bool finished;
    };
    std::vector<Part> parts_;
    bool active_ = false;
    unsigned run_ = 0;
};

// Runs its action `times` turns, restarting it (startWithTarget) at each turn:
// (call, delay 2) three times calls at 0, 2 and 4 s and ends at 6 s.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    bool buildRecords(ActionRecordBuilder& builder) const override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned turn_ = 0;
    bool innerStarted_ = false;
    bool active_ = false;
    unsigned run_ = 0;
};

// Runs its action again and again until stopped: at the end of each turn the
// action ends in its final state, stops, and is started again on the target
// (the same object, never a copy), so a move to a point starts each turn where
// the node then is. Time left over at a turn's end goes to the next turn; a
// zero-duration action runs one turn per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool buildRecords(ActionRecordBuilder& builder) const override;
    // Never done, unless it was given nothing to repeat.
    bool isDone() const override { return inner_ == nullptr; }
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    // The general walk through turns, for a turn's start or end.
    void runTurns();

    FiniteTimeAction* inner_ = nullptr;
    float turnElapsed_ = 0;
    bool innerStarted_ = false;
    bool active_ = false;
    unsigned run_ = 0;
};

}  // namespace stage
