#pragma once
// Steps a tree of action records (see ActionRecord) on its target: the same
// starts, updates and stops, in the same order and with the same arithmetic, as
// the action objects of those kinds. Records do not move while a tree steps, so
// a setter that a game node overrides may run actions of its own; when it stops
// the tree being stepped, the runner sets `stopped` to the tree's action and the
// tree touches nothing more in that step, as a composite does when its callback
// stops it.
//
// Nearly every step of a tree only passes t down to one running leaf, and most
// trees a game runs are a leaf, a sequence of leaves, or a repeat-forever of one
// of them. For those the step is `stepInside`, inline so that the runner's pass
// compiles it into its loop; every other step (a start or an end of a part, a
// deeper tree) is `stepRoot`'s.

#include <algorithm>

#include "stage/core/ActionRecord.h"
#include "stage/core/LeafArithmetic.h"

namespace stage {

class Action;

class RecordStepper {
public:
    RecordStepper(Node& target, Action* const& stopped) : target_(target), stopped_(stopped) {}

    // The step of the root by `dt` game seconds when it falls inside the running
    // leaf of a tree of the shapes above: updates that leaf and returns true. For
    // any other step it returns false and has changed nothing.
    static bool stepInside(ActionRecord* root, Node& target, float dt);

    // At the start of a run (startWithTarget of the root).
    void start(ActionRecord* record);
    // Any step of the root by `dt` game seconds; true once it is done.
    bool stepRoot(ActionRecord* root, float dt);
    void stop(ActionRecord* record);

private:
    static bool isLeaf(ActionKind kind) { return kind < ActionKind::Sequence; }
    static bool isInstant(ActionKind kind) { return kind == ActionKind::Show || kind == ActionKind::Hide; }
    bool interrupted() const { return stopped_ != nullptr; }

    // A step of a sequence and its progress.
    struct StepAt {
        ActionRecord* step;
        float progress;
    };
    static StepAt runningStep(ActionRecord* sequence, float t);
    void update(ActionRecord* record, float t);
    ChildState drive(ActionRecord* child, bool& started, ChildTiming timing);
    void advanceSequence(ActionRecord* sequence, float t);
    void updateSpawn(ActionRecord* spawn, float t);
    void updateRepeat(ActionRecord* repeat, float t);
    void stepForever(ActionRecord* repeat, float dt);
    void runTurns(ActionRecord* repeat);

    Node& target_;
    Action* const& stopped_;
};

// The same tests as `stepRoot` and `update` make on the way down, made before
// anything changes.
[[gnu::always_inline]] inline bool RecordStepper::stepInside(ActionRecord* root, Node& target, float dt) {
    ActionRecord* body = root;
    float* clockOfRoot = &root->rootElapsed;
    float clock = 0;  // the root's time after this step
    float t = 0;
    if (root->kind == ActionKind::RepeatForever) {
        ForeverState& turn = root->forever;
        clock = turn.turnElapsed + dt;
        if (!root->active || !root->innerStarted || !(turn.turnLength > 0) || reachedDue(clock, turn.turnDue))
            return false;
        t = clock / turn.turnLength;
        body = root + 1;
        clockOfRoot = &turn.turnElapsed;
    } else {
        clock = std::max(0.0f, root->rootElapsed + dt);
        if (isInstant(root->kind) || intervalEnded(clock, root->duration)) return false;
        t = intervalProgress(clock, root->duration);
    }
    ActionRecord* leaf = body;
    if (body->shape == RecordShape::LeafSequence) {
        const StepAt running = runningStep(body, t);
        if (running.step == nullptr) return false;
        leaf = running.step;
        t = running.progress;
    } else if (body->shape != RecordShape::Leaf) {
        return false;
    }
    root->rootFirstTick = false;
    *clockOfRoot = clock;
    leafmath::update(leaf->leaf, target, t);
    return true;
}

// The step that this update of a sequence only passes on to, with its progress
// (the sequence is inside it), or no step when the update starts or ends one.
[[gnu::always_inline]] inline RecordStepper::StepAt RecordStepper::runningStep(ActionRecord* sequence,
                                                                               float t) {
    const SequenceState& s = sequence->sequence;
    if (!sequence->active || !sequence->innerStarted || s.current >= s.count) return {nullptr, 0};
    ActionRecord* step = sequence + s.currentOffset;
    const float now = t * sequence->duration;
    // The last step is left to follow t (an eased t may overshoot and come
    // back); it ends with the sequence's own stop.
    if (!(step->stepLength > 0) || (!step->lastStep && reachedDue(now, step->stepDue))) return {nullptr, 0};
    return {step, step->lastStep && t == 1.0f ? 1.0f : (now - step->stepStart) / step->stepLength};
}

}  // namespace stage
