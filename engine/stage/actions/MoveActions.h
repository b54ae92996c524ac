#pragma once
// Actions that move a node through its virtual `setPosition`.
//
// The "by" kinds are relative: each step they add their own progress since the
// last step to wherever the node is now, so they stack with other actions and
// with positions the game writes every frame. The "to" kinds are absolute: they
// interpolate from the position the node had when they started and end exactly
// at their point.

#include "stage/base/Geometry.h"
#include "stage/core/Action.h"

namespace stage {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Hops of `height` points over a linear move by `delta` (a negative height hops
// downwards); ends at start + delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps = 1);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps = 1);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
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
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& curve);
    bool init(float duration, const BezierConfig& curve);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig curve_;
    Vec2 start_;
};

// The same curve with points relative to the start; stacks like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& curve);
    bool init(float duration, const BezierConfig& curve);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig curve_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace stage
