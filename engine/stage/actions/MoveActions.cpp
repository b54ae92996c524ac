/*
 * Stores the parameters of the move, jump and curve leaves. Each `init` sets the duration first,
 * returns false if that is refused, and then writes to the part of `state_` that belongs to its
 * kind. The motion itself is computed by the functions that LeafAction calls. The "to" and "by"
 * kinds of a pair store their values in the same fields, so the ActionKind given in the
 * constructor has to tell a point from an offset.
 */
#include "stage/actions/MoveActions.h"

namespace stage {

namespace {

void setJump(JumpState& jump, const Vec2& goal, float height, int jumps) {
    jump.goal = goal;
    jump.height = height;
    jump.jumps = jumps;
}

void setCurve(BezierState& bezier, const BezierConfig& curve) {
    bezier.control1 = curve.controlPoint1;
    bezier.control2 = curve.controlPoint2;
    bezier.goal = curve.endPosition;
}

}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    if (!initWithDuration(duration)) return false;
    state_.move.goal = position;
    return true;
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!initWithDuration(duration)) return false;
    // An offset, although the field is called `goal`: a delta of (10, 0) is stored as (10, 0)
    // wherever the node stands.
    state_.move.goal = delta;
    return true;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createObject<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    setJump(state_.jump, delta, height, jumps);
    return true;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createObject<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    setJump(state_.jump, position, height, jumps);
    return true;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& curve) {
    return createObject<BezierTo>(duration, curve);
}

bool BezierTo::init(float duration, const BezierConfig& curve) {
    if (!initWithDuration(duration)) return false;
    setCurve(state_.bezier, curve);
    return true;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& curve) {
    return createObject<BezierBy>(duration, curve);
}

bool BezierBy::init(float duration, const BezierConfig& curve) {
    if (!initWithDuration(duration)) return false;
    // Stored without adding the start position, which is not known yet: a control point (0, 50)
    // means start + (0, 50).
    setCurve(state_.bezier, curve);
    return true;
}

}  // namespace stage
