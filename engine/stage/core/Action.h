#pragma once
// Actions: objects that change a node over game-clock time. The action runner
// keeps the action and its target alive while it steps, so a callback may remove
// the target, its parent or the whole scene.
//
// A new action takes its first step at the next action pass, and that first step
// advances it by 0 s (so a leading instant of a sequence fires at that pass).
// Composites never clone their inner actions; a repeat restarts its inner action
// (start-with-target again) at each turn.
//
// The runner steps trees made only of the engine's standard kinds as plain
// records (see ActionRecord) instead of through these objects: the objects keep
// their tag, target and `isDone`, and their elapsed time is brought up to date
// when the run ends.

#include "stage/base/Ref.h"

namespace stage {

class ActionRecordBuilder;
class Node;

class Action : public Ref {
public:
    ~Action() override;

    // Binds the action to its target and captures the start values.
    virtual void startWithTarget(Node* target);
    // Called at the natural end and when stopped early; the target is released from the action.
    virtual void stop();
    // Advances by `dt` game seconds.
    virtual void step(float dt) = 0;
    // Progress in [0, 1].
    virtual void update(float /*t*/) {}
    virtual bool isDone() const = 0;

    // May return null (the game's own actions are not cloneable).
    virtual Action* clone() const { return nullptr; }
    virtual Action* reverse() const { return nullptr; }

    // Appends the action as records when the runner may step it as plain data:
    // one of the engine's standard kinds exactly (a subclass may change what it
    // does), with every inner action one too. The others return false and run
    // as objects.
    virtual bool buildRecords(ActionRecordBuilder& /*builder*/) const { return false; }

    Node* getTarget() const { return target_; }
    // The node the action was started on; the same as the target for the engine's kinds.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // True once the action was stopped early, also while its own step is still on
    // the stack (a callback stopped it): a composite checks it between its inner
    // steps so that nothing more fires. Cleared by `startWithTarget`.
    bool isStopRequested() const { return stopRequested_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = -1;
    bool stopRequested_ = false;
};

// An action with a duration in game seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// Runs over its duration; `update` receives elapsed ÷ duration clamped to [0, 1].
// A zero duration finishes at its first step with update(1).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;

private:
    friend class ActionManager;  // brings a run as records up to date at its end
};

// Happens at once: update(1) at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    friend class ActionManager;
    bool done_ = false;
};

}  // namespace stage
