/*
 * Plays a tree of records laid out flat in memory, each composite directly followed by its
 * children, by turning elapsed seconds into a progress t and handing it down to the leaves. A run
 * begins with `start`, goes on through `stepRoot`, and `stop` ends whatever is still running.
 * Composites keep only their place and flags in their own record, and apart from an ease they
 * start a child when its time comes, through `drive`. After each call into a child `drive` looks
 * at the shared `stopped_`, and its callers return at once on an interruption.
 */
#include "stage/core/RecordStepper.h"

#include <algorithm>

namespace stage {

namespace {

ActionRecord* firstChild(ActionRecord* composite) {
    return composite + 1;
}

// `size` counts the record itself and everything below it. A composite holding three leaves has
// size 4: its children sit at +1, +2 and +3, and +4 is the end bound of the child loops.
ActionRecord* nextSibling(ActionRecord* record) {
    return record + record->size;
}

}  // namespace

void RecordStepper::start(ActionRecord* record) {
    if (isLeaf(record->kind)) {
        startLeaf(record->leaf, target_);
        return;
    }
    // Restarting a composite that is still active stops its running child first; the resets below
    // would lose track of that child.
    if (record->active) stop(record);
    record->active = true;
    record->innerStarted = false;
    switch (record->kind) {
        case ActionKind::Sequence:
            record->sequence.current = 0;
            record->sequence.currentOffset = 1;
            return;
        case ActionKind::Spawn:
            for (ActionRecord* part = firstChild(record); part != nextSibling(record);
                 part = nextSibling(part))
                part->partStarted = part->partFinished = false;
            return;
        case ActionKind::Repeat:
            record->repeat.turn = 0;
            return;
        case ActionKind::RepeatForever:
            record->forever.turnElapsed = 0;
            return;
        case ActionKind::Ease:
            // An ease starts its child at once because `update` passes t straight through it,
            // without the `drive` call that starts other children.
            start(firstChild(record));
            return;
        default:
            return;
    }
}

void RecordStepper::stop(ActionRecord* record) {
    if (isLeaf(record->kind)) {
        stopLeaf(record->leaf, target_);
        return;
    }
    if (!record->active) return;
    record->active = false;
    switch (record->kind) {
        case ActionKind::Sequence: {
            // After the last step has ended, `currentOffset` points past the sequence's own
            // records, so `current` must be checked before the offset is used.
            if (!record->innerStarted || record->sequence.current >= record->sequence.count) return;
            record->innerStarted = false;
            stop(record + record->sequence.currentOffset);
            return;
        }
        case ActionKind::Spawn:
            for (ActionRecord* part = firstChild(record); part != nextSibling(record);
                 part = nextSibling(part)) {
                if (!part->partStarted || part->partFinished) continue;
                part->partFinished = true;
                stop(part);
            }
            return;
        case ActionKind::Repeat:
        case ActionKind::RepeatForever:
            if (!record->innerStarted) return;
            record->innerStarted = false;
            stop(firstChild(record));
            return;
        case ActionKind::Ease:
            stop(firstChild(record));
            return;
        default:
            return;
    }
}

bool RecordStepper::stepRoot(ActionRecord* root, float dt) {
    root->rootFirstTick = false;
    switch (root->kind) {
        case ActionKind::RepeatForever:
            stepForever(root, dt);
            return false;
        case ActionKind::Show:
        case ActionKind::Hide:
            update(root, 1.0f);
            return true;
        default:
            break;
    }
    // An interval, stepped as ActionInterval::step does.
    root->rootElapsed = std::max(0.0f, root->rootElapsed + dt);
    update(root, intervalProgress(root->rootElapsed, root->duration));
    return intervalEnded(root->rootElapsed, root->duration);
}

// A loop down the tree rather than a call per level: a sequence inside its
// running step and an ease only pass a reshaped t to one child, which is what
// nearly every update of a tree does.
void RecordStepper::update(ActionRecord* record, float t) {
    while (!isLeaf(record->kind)) {
        switch (record->kind) {
            case ActionKind::Sequence: {
                const StepAt running = runningStep(record, t);
                if (running.step == nullptr) {
                    advanceSequence(record, t);
                    return;
                }
                record = running.step;
                t = running.progress;
                continue;
            }
            case ActionKind::Ease:
                if (!record->active) return;
                // The curves are only approximately 0 and 1 at the ends in single precision.
                t = t == 0.0f || t == 1.0f ? t : easeBy(record->curve, t);
                record = firstChild(record);
                continue;
            case ActionKind::Spawn:
                updateSpawn(record, t);
                return;
            case ActionKind::Repeat:
                updateRepeat(record, t);
                return;
            // A repeat-forever ends up here when nested: it runs on seconds rather than a fraction
            // t, so only `stepRoot` advances it, as the root.
            default:
                return;
        }
    }
    leafmath::update(record->leaf, target_, t);
}

// Takes one child through its life at this update: starts it when it has not
// started, updates it while it runs, else ends it (update(1), then stop).
ChildState RecordStepper::drive(ActionRecord* child, bool& started, ChildTiming timing) {
    // `started` is the caller's own flag in a record. It is set before `start` and cleared before
    // `stop`, so a `stop` of the tree from inside either call sees the right state and does not
    // end the child twice.
    if (!started) {
        started = true;
        start(child);
        if (interrupted()) return ChildState::Interrupted;
    }
    update(child, timing.progress);
    if (interrupted()) return ChildState::Interrupted;
    if (timing.running) return ChildState::Running;
    started = false;
    stop(child);
    return interrupted() ? ChildState::Interrupted : ChildState::Ended;
}

// One update can cross several steps. With steps of 1, 1 and 2 seconds, t = 0.75 gives now = 3:
// the first two are ended in order, each with its final update, and the third runs at (3 - 2) / 2
// = 0.5.
void RecordStepper::advanceSequence(ActionRecord* sequence, float t) {
    if (!sequence->active) return;
    SequenceState& s = sequence->sequence;
    const float now = t * sequence->duration;
    while (s.current < s.count) {
        ActionRecord* step = sequence + s.currentOffset;
        const ChildTiming timing =
            stepTiming(now, t, step->stepStart, step->stepLength, step->stepDue, step->lastStep);
        if (drive(step, sequence->innerStarted, timing) != ChildState::Ended) return;
        // The index and the offset move together, since steps that are composites take up more
        // than one record.
        ++s.current;
        s.currentOffset += step->size;
    }
}

void RecordStepper::updateSpawn(ActionRecord* spawn, float t) {
    if (!spawn->active) return;
    const float now = t * spawn->duration;
    for (ActionRecord* part = firstChild(spawn); part != nextSibling(spawn); part = nextSibling(part)) {
        // `drive` clears `partStarted` when a part ends, so without this test a short part would
        // start again while longer ones still run.
        if (part->partFinished) continue;
        const ChildState state =
            drive(part, part->partStarted, partTiming(now, t, part->duration, spawn->duration));
        if (state == ChildState::Interrupted) return;
        if (state == ChildState::Ended) part->partFinished = true;
    }
}

void RecordStepper::updateRepeat(ActionRecord* repeat, float t) {
    if (!repeat->active) return;
    RepeatState& r = repeat->repeat;
    ActionRecord* inner = firstChild(repeat);
    const float now = t * repeat->duration;
    const float length = std::max(inner->duration, 0.0f);
    while (r.turn < r.times) {
        // Multiplying by the turn number, rather than adding up lengths, keeps rounding errors
        // from growing over many turns.
        const float turnStart = length * static_cast<float>(r.turn);
        const ChildTiming timing = stepTiming(
            now, t, turnStart, length, dueTime(turnStart + length, repeat->duration), r.turn + 1 == r.times);
        if (drive(inner, repeat->innerStarted, timing) != ChildState::Ended) return;
        ++r.turn;
    }
}

void RecordStepper::stepForever(ActionRecord* repeat, float dt) {
    if (!repeat->active) return;
    ForeverState& turn = repeat->forever;
    turn.turnElapsed += dt;
    // Most steps fall inside the running turn: one inner update and nothing after it.
    if (repeat->innerStarted && turn.turnLength > 0 && !reachedDue(turn.turnElapsed, turn.turnDue)) {
        update(firstChild(repeat), turn.turnElapsed / turn.turnLength);
        return;
    }
    runTurns(repeat);
}

// The turns that a step of a repeat-forever starts or ends (the step has added its time).
void RecordStepper::runTurns(ActionRecord* repeat) {
    ActionRecord* inner = firstChild(repeat);
    ForeverState& f = repeat->forever;
    for (int turn = 0;; ++turn) {
        const ChildTiming timing = turnTiming(f.turnElapsed, f.turnLength, f.turnDue);
        if (drive(inner, repeat->innerStarted, timing) != ChildState::Ended) return;
        // Time beyond the turn's end carries into the next turn: at length 0.5, a clock of 1.2
        // ends two turns and leaves 0.2, progress 0.4, for the third.
        f.turnElapsed = std::max(f.turnElapsed - f.turnLength, 0.0f);
        // A zero-duration action gets one turn per step (else this loop would
        // never end); the next turn starts at the next step.
        if (f.turnLength <= 0 || turn >= kMaxTurnsPerStep) {
            // A step that has ended `kMaxTurnsPerStep` + 1 turns also stops here, as `turn` counts
            // from 0, and its leftover time is dropped.
            f.turnElapsed = 0;
            return;
        }
    }
}

}  // namespace stage
