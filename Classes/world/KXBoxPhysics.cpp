// A road object's own motion: visibility by position, gravity, road collision,
// flights to a node or a point, and the rules by which the map recycles it.

#include <algorithm>
#include <cstdlib>

#include "actors/KXActor.h"
#include "stage/actions/Actions.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXBoxTable.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXRoad.h"
#include "world/Penetration.h"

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
// Bounces after a contact, points per second up.
constexpr float kCoinBounce = 300;
constexpr float kBallBounce = 400;
constexpr float kGiftLeap = 900;
constexpr float kGiftHomingSpeed = 1000;
// Falling ice that lands settles as a block of the road.
constexpr const char* kSettledIcePicture = "b_1.png";
constexpr stage::Vec2 kSettledIceAnchor(0.5f, 0.54f);
constexpr int kSettledIceAttack = 800;
constexpr double kSettledIceAttackRange = 200;

// A segment's height level; a gap piece counts as level 0.
int standLevelOf(const KXBox& piece) {
    if (piece.getType() == BOX_BLANK) return 0;
    const auto* road = dynamic_cast<const KXRoad*>(&piece);
    return road == nullptr ? 0 : road->getHight();
}

// The map's box list, walked in order; null without a map.
const stage::RefList<KXBox>* roadPieces() {
    const KXMapLayer* map = KXGameMediator::sharedMediator()->getMapLayer();
    return map == nullptr ? nullptr : map->getBoxArray();
}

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
    stage::Vec2 next = getPosition();
    isCollideVertical = false;
    isCollideHorizontal = false;
    if (!collideWithPieces(next)) return;
    IsOnLand = isCollideVertical;
    IsOnBlock = isCollideHorizontal;
    setPosition(next);
    if (isCollideVertical) showCollideVerticalEffect();
    if (isCollideHorizontal) showCollideHorizontalEffect();
}

bool KXBox::collideWithPieces(stage::Vec2& next) {
    const stage::RefList<KXBox>* pieces = roadPieces();
    if (pieces == nullptr) return true;
    const stage::Rect body = boundingBox();
    for (KXBox* piece : *pieces) {
        // Readers of a list stop at a null entry.
        if (piece == nullptr) break;
        if (!isRoadPieceFor(piece)) continue;
        const stage::Rect ground = piece->boundingBox();
        if (!body.intersectsRect(ground)) continue;
        // The gap decided for itself (an enemy falls into it): nothing of this pass holds.
        if (piece->getType() == BOX_BLANK && collideWithRoadGap(piece)) return false;
        pushOutOf(body, ground, *piece, next);
        if (isCollideVertical && isCollideHorizontal) break;
    }
    return true;
}

bool KXBox::isRoadPieceFor(const KXBox* piece) const {
    const int type = piece->getType();
    if (!isRoadPiece(type)) return false;
    return type != BOX_BLANK || !IsIgnoreBlank;
}

void KXBox::pushOutOf(const stage::Rect& body, const stage::Rect& ground, const KXBox& piece,
                      stage::Vec2& next) {
    const Penetration overlap = penetration(body, ground);
    const int dx = overlap.x;
    const int dy = overlap.y;
    if (std::abs(dx) < std::abs(dy) && !isCollideHorizontal && Speed < 0) {
        next.x += static_cast<float>(dx);
        isCollideHorizontal = true;
    }
    if (isCollideVertical) return;
    isCollideVertical = true;
    if (dy == 0) return;
    next.y += static_cast<float>(dy);
    // Resting one point inside the piece keeps the contact in the next frame.
    if (dy > 0) next.y -= 1;
    StandHighLevel = standLevelOf(piece);
    Speed = 0;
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

void KXBox::showCollideVerticalEffect() {
    switch (Type) {
        case BOX_COIN:
            jump(kCoinBounce);
            break;
        case BOX_ICE:
            settleIce();
            break;
        case BOX_PINK_BALL:
        case BOX_FLOWER_BOMB:
            jump(kBallBounce);
            break;
        default:
            break;
    }
    if (!isGiftKind(Type)) return;
    // A landed gift leaps up while it homes in on the hero.
    if (KXActor* hero = KXGameMediator::sharedMediator()->getActor()) flyToAim(hero, kGiftHomingSpeed);
    jump(kGiftLeap);
}

void KXBox::showCollideHorizontalEffect() {
    jump(Type == BOX_ROTATE_BOMB ? kBallBounce : kCoinBounce);
}

void KXBox::settleIce() {
    stopAllActions();
    IsIgnoreBarrier = true;
    IsIgnoreGravity = true;
    IsCanBeDestroyed = false;
    SpeedScale = 0;
    setRotation(0);
    setSpriteFrame(kSettledIcePicture);
    setAnchorPoint(kSettledIceAnchor);
    const double r = stage::GameRandom::get().nextUnit();
    AttackValue = kSettledIceAttack + static_cast<int>(r * kSettledIceAttackRange);
}
