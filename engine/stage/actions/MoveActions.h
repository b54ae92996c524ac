#pragma once
// Actions that move a node through its virtual `setPosition`.
//
// The "by" kinds are relative: each step they add their own progress since the
// last step to wherever the node is now, so they stack with other actions and
// with positions the game writes every frame. The "to" kinds are absolute: they
// interpolate from the position the node had when they started and end exactly
// at their point.

#include "stage/actions/LeafAction.h"
#include "stage/base/Geometry.h"

namespace stage {

class MoveTo : public LeafAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo() : LeafAction(ActionKind::MoveTo, typeid(MoveTo)) {}
    bool init(float duration, const Vec2& position);
};

class MoveBy : public LeafAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy() : LeafAction(ActionKind::MoveBy, typeid(MoveBy)) {}
    bool init(float duration, const Vec2& delta);
};

// Hops of `height` points over a linear move by `delta` (a negative height hops
// downwards); ends at start + delta.
class JumpBy : public LeafAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps = 1);
    JumpBy() : LeafAction(ActionKind::JumpBy, typeid(JumpBy)) {}
    bool init(float duration, const Vec2& delta, float height, int jumps);
};

class JumpTo : public LeafAction {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps = 1);
    JumpTo() : LeafAction(ActionKind::JumpTo, typeid(JumpTo)) {}
    bool init(float duration, const Vec2& position, float height, int jumps);
};

// The control points and end of a cubic curve; absolute for BezierTo, relative to
// the start position for BezierBy.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// A cubic curve from the node's start position through two absolute control
// points to an absolute end.
class BezierTo : public LeafAction {
public:
    static BezierTo* create(float duration, const BezierConfig& curve);
    BezierTo() : LeafAction(ActionKind::BezierTo, typeid(BezierTo)) {}
    bool init(float duration, const BezierConfig& curve);
};

// The same curve with points relative to the start; stacks like MoveBy.
class BezierBy : public LeafAction {
public:
    static BezierBy* create(float duration, const BezierConfig& curve);
    BezierBy() : LeafAction(ActionKind::BezierBy, typeid(BezierBy)) {}
    bool init(float duration, const BezierConfig& curve);
};

}  // namespace stage
