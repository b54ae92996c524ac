#include "stage/actions/MoveActions.h"

#include <cmath>

#include "stage/core/Node.h"

namespace stage {

namespace {

// Exact at t = 1 (a + (b − a) · 1 may round away from b); eased t outside [0, 1]
// extrapolates.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}

// Height above the straight line after progress t of `jumps` equal hops.
float hopHeight(float height, int jumps, float t) {
    if (jumps <= 0) return 0;
    const float phase = t * static_cast<float>(jumps);
    const float frac = phase - std::floor(phase);
    return height * 4 * frac * (1 - frac);
}

Vec2 cubicBezier(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// --- MoveTo ---------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    if (!initWithDuration(duration)) return false;
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_ == nullptr) return;
    target_->setPosition(lerp(start_, end_, t));
}

// --- MoveBy -----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!initWithDuration(duration)) return false;
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_ == nullptr) return;
    // Whatever moved the node since our last step (other actions, the game's own
    // writes) shifts our path by the same amount.
    start_ += target_->getPosition() - previous_;
    target_->setPosition(start_ + delta_ * t);
    previous_ = target_->getPosition();
}

// --- JumpBy -----------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createObject<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (target_ == nullptr) return;
    start_ += target_->getPosition() - previous_;
    const Vec2 offset(delta_.x * t, delta_.y * t + hopHeight(height_, jumps_, t));
    target_->setPosition(start_ + offset);
    previous_ = target_->getPosition();
}

// --- JumpTo -----------------------------------------------------------------------

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createObject<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    end_ = position;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (target_ == nullptr) return;
    Vec2 position = lerp(start_, end_, t);
    position.y += hopHeight(height_, jumps_, t);
    target_->setPosition(position);
}

// --- BezierTo ---------------------------------------------------------------------

BezierTo* BezierTo::create(float duration, const BezierConfig& curve) {
    return createObject<BezierTo>(duration, curve);
}

bool BezierTo::init(float duration, const BezierConfig& curve) {
    if (!initWithDuration(duration)) return false;
    curve_ = curve;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (target_ == nullptr) return;
    if (t == 1.0f) {
        target_->setPosition(curve_.endPosition);
        return;
    }
    target_->setPosition(
        cubicBezier(start_, curve_.controlPoint1, curve_.controlPoint2, curve_.endPosition, t));
}

// --- BezierBy ---------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& curve) {
    return createObject<BezierBy>(duration, curve);
}

bool BezierBy::init(float duration, const BezierConfig& curve) {
    if (!initWithDuration(duration)) return false;
    curve_ = curve;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (target_ == nullptr) return;
    start_ += target_->getPosition() - previous_;
    const Vec2 offset =
        t == 1.0f ? curve_.endPosition
                  : cubicBezier(Vec2(), curve_.controlPoint1, curve_.controlPoint2, curve_.endPosition, t);
    target_->setPosition(start_ + offset);
    previous_ = target_->getPosition();
}

}  // namespace stage
