/*
 * Places the node on every update at its remembered start point plus a fresh random offset, so
 * offsets never add up. Because these are absolute positions, another action moving the same node
 * meanwhile would be overridden.
 */
#include "app/ShakeAction.h"

#include "stage/core/Node.h"
#include "stage/platform/GameRandom.h"

namespace {

// A value in [lo, hi) from the game's random generator.
float randomBetween(float lo, float hi) {
    const double u = stage::GameRandom::get().nextUnit();
    // With lo -15 and hi 15, a u of 0.25 gives 0.25 * 30 - 15 = -7.5; at progress 0.5 update
    // halves that to -3.75.
    return static_cast<float>(u * (hi - lo) + lo);
}

}  // namespace

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    return stage::createObject<ShakeAction>(&ShakeAction::initWithDuration, duration, strengthX, strengthY);
}

bool ShakeAction::initWithDuration(float duration, float sx, float sy) {
    if (!stage::ActionInterval::initWithDuration(duration)) return false;
    strengthX = sx;
    strengthY = sy;
    return true;
}

void ShakeAction::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    startX = target->getPositionX();
    startY = target->getPositionY();
}

void ShakeAction::update(float t) {
    if (target_ == nullptr) return;
    const float ox = randomBetween(-strengthX, strengthX) * t;
    const float oy = randomBetween(-strengthY, strengthY) * t;
    target_->setPosition(startX + ox, startY + oy);
}

void ShakeAction::stop() {
    // The node goes back before the base class's stop runs, while target_ is still at hand.
    if (target_ != nullptr) target_->setPosition(startX, startY);
    stage::ActionInterval::stop();
}
