#pragma once
// The engine's standard action kinds as plain data. A leaf kind (a move, a fade,
// ...) keeps its parameters and start values in a `LeafState`, which the action
// object and the runner's records share with the functions below, so both paths
// do the same arithmetic. A whole tree of standard kinds becomes a run of
// `ActionRecord`s in preorder, which the runner steps without virtual calls on
// the actions (see RecordStepper).

#include <cstdint>

#include "stage/base/Geometry.h"
#include "stage/core/EaseCurves.h"

namespace stage {

class Node;

enum class ActionKind : std::uint8_t {
    // Leaves.
    MoveTo,
    MoveBy,
    JumpTo,
    JumpBy,
    BezierTo,
    BezierBy,
    ScaleTo,
    ScaleBy,
    RotateTo,
    RotateBy,
    FadeTo,
    TintTo,
    Blink,
    Show,
    Hide,
    Delay,
    // Composites.
    Sequence,
    Spawn,
    Repeat,
    RepeatForever,
    Ease,
};

// For the "to" kinds `goal` is the end point, for the "by" kinds the offset.
struct MoveState {
    Vec2 goal;
    Vec2 start;
    Vec2 previous;
};

struct JumpState {
    Vec2 goal;
    Vec2 start;
    Vec2 previous;
    float height;
    int jumps;
};

struct BezierState {
    Vec2 control1;
    Vec2 control2;
    Vec2 goal;
    Vec2 start;
    Vec2 previous;
};

// For ScaleBy the goal is the factor.
struct ScaleState {
    float goalX, goalY;
    float startX, startY;
};

// RotateTo: `goal` in degrees, `last` the difference taken the short way round;
// RotateBy: `goal` the turn, `last` the rotation after the last step.
struct RotateState {
    float goal;
    float start;
    float last;
};

struct FadeState {
    std::uint8_t start;
    std::uint8_t goal;
};

struct TintState {
    Color3B start;
    Color3B goal;
};

struct BlinkState {
    int times;
    bool originalVisible;
};

struct LeafState {
    LeafState() : bezier{} {}
    ActionKind kind = ActionKind::Delay;
    union {
        MoveState move;
        JumpState jump;
        BezierState bezier;
        ScaleState scale;
        RotateState rotate;
        FadeState fade;
        TintState tint;
        BlinkState blink;
    };
};

// Captures the start values from the target (startWithTarget of the kind).
void startLeaf(LeafState& leaf, Node& target);
// Progress t; an eased t may leave [0, 1].
void updateLeaf(LeafState& leaf, Node& target, float t);
// Clean-up when stopped (only a blink has one: it restores the visibility).
void stopLeaf(const LeafState& leaf, Node& target);

// Durations are reached by sums of float frame steps; a sum left a rounding
// error short of a boundary still counts as reaching it.
constexpr float kTimeSlack = 1e-5f;

// Progress arrives as elapsed ÷ duration in single precision; multiplying back
// by the duration can land a hair short of a boundary the elapsed time reached.
// `dueTime` is the time from which the boundary of a span of `total` seconds
// counts as reached; records keep it, computed once, for their boundaries.
inline float dueTime(float boundary, float total) {
    return boundary - 1e-5f * (total > 1.0f ? total : 1.0f);
}
inline bool reachedDue(float now, float due) {
    return now >= due;
}
inline bool reachedBoundary(float now, float boundary, float total) {
    return reachedDue(now, dueTime(boundary, total));
}

// An interval's progress after `elapsed` of `duration` seconds: elapsed ÷
// duration clamped to [0, 1], and exactly 1 once the end is reached (a zero
// duration ends at once).
inline bool intervalEnded(float elapsed, float duration) {
    return duration <= 0 || elapsed + kTimeSlack >= duration;
}
inline float intervalProgress(float elapsed, float duration) {
    if (intervalEnded(elapsed, duration)) return 1.0f;
    const float t = elapsed / duration;
    return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}

// The timing of one child of a composite at an update, the same for the
// composites' objects and their records: whether it keeps running, and its
// progress (1 when this update ends it).
struct ChildTiming {
    bool running;
    float progress;
};

// A step of a sequence or a turn of a repeat, at `now` seconds into the
// composite (its progress `t`): it starts at `start`, lasts `length` and ends
// at `due`. The last one is left to follow t (an eased t may overshoot and come
// back); it ends with the composite's own stop.
inline ChildTiming stepTiming(float now, float t, float start, float length, float due, bool last) {
    const bool running = length > 0 && (last || !reachedDue(now, due));
    return {running, !running ? 1.0f : last && t == 1.0f ? 1.0f : (now - start) / length};
}

// A part of `length` seconds of a spawn of `total`: the longest parts follow t
// itself, shorter ones end when their time is up.
inline ChildTiming partTiming(float now, float t, float length, float total) {
    const bool longest = length >= total;
    const bool running = length > 0 && (longest || !reachedBoundary(now, length, total));
    return {running, !running ? 1.0f : longest ? t : now / length};
}

// The turn of a repeat-forever, `elapsed` seconds into a turn of `length` that ends at `due`.
inline ChildTiming turnTiming(float elapsed, float length, float due) {
    const bool running = length > 0 && !reachedDue(elapsed, due);
    return {running, running ? elapsed / length : 1.0f};
}

// What became of a composite's child at an update: a callback (or a setter of
// the node) that stops the composite meanwhile interrupts it.
enum class ChildState { Running, Ended, Interrupted };

// Turns of a repeat-forever in one step before the rest of the step's time is
// dropped; only a degenerate (near-zero) duration can reach it.
constexpr int kMaxTurnsPerStep = 10000;

struct SequenceState {
    std::uint32_t count;          // steps
    std::uint32_t current;        // the running step's number
    std::uint32_t currentOffset;  // its record, counted from the sequence's
};

struct RepeatState {
    unsigned times;
    unsigned turn;
};

// A repeat-forever's turn: its length is that of the inner action (never below 0).
struct ForeverState {
    float turnElapsed;
    float turnLength;
    float turnDue;  // dueTime of the turn's end
};

// How a step reaches the running leaf of a subtree. Most trees a game runs are
// a leaf, a sequence of leaves, or a repeat-forever of one of them: for those
// the leaf is found without walking the tree.
enum class RecordShape : std::uint8_t {
    Leaf,
    LeafSequence,  // a sequence whose steps are all leaves
    Other,
};

// One action of a tree. A composite's children follow it, each with its own
// subtree; `size` counts the records of the subtree, itself included.
struct ActionRecord {
    ActionRecord() : leaf() {}
    ActionKind kind = ActionKind::Delay;
    RecordShape shape = RecordShape::Other;  // of the subtree, set by the builder
    bool active = false;                     // a composite between its start and its stop
    bool innerStarted = false;               // a sequence's running step, a repeat's inner action
    bool partStarted = false;                // as a part of a spawn
    bool partFinished = false;
    bool lastStep = false;      // as a step of a sequence: its last one
    bool rootFirstTick = true;  // as the root: no step taken yet
    std::uint32_t size = 1;
    float duration = 0;
    // As a step of a sequence: where it starts, its length, the dueTime of its end.
    float stepStart = 0;
    float stepLength = 0;
    float stepDue = 0;
    // As the root of an interval tree: the elapsed time of its runs of `step`.
    float rootElapsed = 0;
    union {
        LeafState leaf;
        SequenceState sequence;
        RepeatState repeat;
        ForeverState forever;
        EaseCurve curve;
    };
};

}  // namespace stage
