#include "stage/actions/TransformActions.h"

#include <cmath>

#include "stage/core/Node.h"

namespace stage {

namespace {

float lerp(float a, float b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}

// Brings an angle difference into (−180, 180].
float shortestArc(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

// --- ScaleTo ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createObject<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!initWithDuration(duration)) return false;
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ == nullptr) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

// --- ScaleBy ----------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createObject<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createObject<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    if (!initWithDuration(duration)) return false;
    factorX_ = factorX;
    factorY_ = factorY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (target_ == nullptr) return;
    target_->setScaleX(lerp(startX_, startX_ * factorX_, t));
    target_->setScaleY(lerp(startY_, startY_ * factorY_, t));
}

// --- RotateTo ---------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createObject<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    goal_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    start_ = target->getRotation();
    diff_ = shortestArc(goal_ - start_);
}

void RotateTo::update(float t) {
    if (target_ == nullptr) return;
    if (t != 1.0f) {
        target_->setRotation(start_ + diff_ * t);
        return;
    }
    // The goal itself, or the goal plus whole turns when the short way crosses
    // ±180°, so the end is exact and the node does not jump back at the end.
    const float turns = std::round((start_ + diff_ - goal_) / 360.0f);
    target_->setRotation(goal_ + 360.0f * turns);
}

// --- RotateBy ---------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) {
    return createObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    delta_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_ == nullptr) return;
    start_ += target_->getRotation() - previous_;
    target_->setRotation(start_ + delta_ * t);
    previous_ = target_->getRotation();
}

}  // namespace stage
