// A road object's own motion: visibility by position, gravity, road collision,
// flights to a node or a point, and the rules by which the map recycles it.

#include <algorithm>
#include <cmath>

#include "stage/actions/Actions.h"
#include "world/KXBox.h"

namespace {

// Boxes this far outside the 800-point window are hidden (they keep moving).
constexpr float kShowLeft = -80;
constexpr float kShowRight = 880;
constexpr float kMaxGravityStep = 0.06f;
// The play area the map recycles against, in the parent's space and in world y.
constexpr float kWindowWidth = 800;
constexpr float kLowestWorldY = -520;
constexpr float kHighestWorldY = 960;
constexpr float kMovingRight = -1;
// Shots home in at half the run speed, whatever their FlyToAimSpeed.
constexpr float kShotHomingSpeed = 600 * 0.5f;

}  // namespace

void KXBox::update(float dt) {
    updateForShowAndHide(dt);
    updateGravityEffect(dt);
    updateCollide(dt);
}

void KXBox::updateForShowAndHide(float /*dt*/) {
    const bool outside = getLeftPos().x > kShowRight || getRightPos().x < kShowLeft;
    setVisible(!outside);
}

void KXBox::updateGravityEffect(float dt) {
    if (IsIgnoreGravity) return;
    if (IsOnLand) {
        Speed = 0;
        return;
    }
    const float step = std::min(dt, kMaxGravityStep);
    const float rise = Speed * step - Gravity / 2 * step * step;
    Speed -= Gravity * step;
    setPositionY(getPositionY() + rise);
}

void KXBox::updateCollide(float /*dt*/) {
    if (IsIgnoreBarrier) return;
}

void KXBox::jump(float speed, bool force) {
    if (!IsOnLand && !force) return;
    Speed = speed;
    IsOnLand = false;
}

void KXBox::flyToAim(stage::Node* aim, float speed) {
    if (IsRemove || IsFlyToDie) return;
    FlyToAimSpeed = speed;
    IsFlyToDie = true;
    AimNode = aim;
    schedule(&KXBox::updateForMoveToAim);
}

void KXBox::updateForMoveToAim(float dt) {
    if (AimNode == nullptr) return;
    const stage::Node* aimParent = AimNode->getParent();
    const stage::Vec2 world = aimParent == nullptr ? AimNode->getPosition()
                                                   : aimParent->convertToWorldSpace(AimNode->getPosition());
    const stage::Node* parent = getParent();
    const stage::Vec2 target = parent == nullptr ? world : parent->convertToNodeSpace(world);
    const stage::Vec2 toTarget = target - getPosition();
    const stage::Vec2 direction = toTarget.normalized();
    if (Type < BOX_PLANE_BULLET) {
        setPosition(getPosition() + direction * (FlyToAimSpeed * dt));
        return;
    }
    setRotation(-toTarget.angleDegrees());
    setPosition(getPosition() + direction * (kShotHomingSpeed * dt));
}

void KXBox::bulletFly(const stage::Vec2& target, float speed) {
    const float distance = getPosition().distance(target);
    const float seconds = speed > 0 ? distance / speed : 0;
    runAction(stage::Sequence::create(stage::MoveTo::create(seconds, target),
                                      stage::CallFunc::create([this] { bulletFlyCallBack(); })));
}

void KXBox::bulletFlyCallBack() {
    remove();
}

void KXBox::remove() {
    IsRemove = true;
    AimNode = nullptr;
    unschedule(&KXBox::updateForMoveToAim);
    stopAllActions();
}

bool KXBox::shouldBeRecycle() {
    if (IsRemove) return true;
    const float right = getRightPos().x;
    if (right <= 0 && SpeedScale > kMovingRight) return true;
    if (right >= kWindowWidth && SpeedScale <= kMovingRight) return true;
    const float worldY = getWorldPositionY();
    return worldY < kLowestWorldY || worldY > kHighestWorldY;
}

bool KXBox::shouldBeMoveWithMap() {
    if (IsFlyToDie) return false;
    return MoveWithMap;
}

bool KXBox::collideWithRoadGap(KXBox* /*gap*/) {
    return false;
}

void KXBox::showCollideVerticalEffect() {}

void KXBox::showCollideHorizontalEffect() {}
