// The hero's movement: his per-frame update, gravity, the passes against road
// objects and enemies, the pull back to his running line, jumps and the screen
// bounds. He never moves right by himself: the map scrolls the world to him.

#include <cstdlib>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/SkillId.h"
#include "stage/skeletal/Armature.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXMapLayer.h"
#include "world/KXRoad.h"
#include "world/Penetration.h"

namespace {

// Gravity never integrates more than this much of a long frame.
constexpr float kMaxGravityStep = 0.06f;
// A hero pushed to the right of a block steps this much further.
constexpr float kRightPushExtra = 5;
// Beyond this distance ahead of his running line the hero drifts back.
constexpr float kAheadSlack = 10;
// A fall into a gap costs this share of the maximum hit points.
constexpr double kGapFallCost = 0.6;
constexpr float kGapFlySeconds = 2.0f;
constexpr float kBounceStoneBoostSeconds = 0.5f;
constexpr int kBounceStoneBoostAmount = 600;
constexpr float kBounceFactor = 0.8f;
constexpr float kJumpStepPerJump = 50;
// Where a fall while the map waits for super mode puts the hero.
constexpr stage::Vec2 kSuperModeEntry(250, 490);
// The default height of the road for repairPosYOnRoad.
constexpr float kDefaultRoadTop = 95;
constexpr float kReleasedShotSpeed = 550;

}  // namespace

void KXActor::setPosition(const stage::Vec2& position) {
    stage::Sprite::setPosition(position);
}

void KXActor::update(float dt) {
    if (ActorState == HERO_DEAD) return;
    updateGravityEffect(dt);
    updateCollide(dt);
    collideOver(dt);
    updateCollideNpc(dt);
    updateForBadEffect(dt);
    updateForProtect(dt);
    updateForGoOnAttack(dt);
    updateCollideAttack(dt);
    if (!getIsProtected()) checkScreenBounds();
    if (Hp <= 0) death();
}

void KXActor::checkScreenBounds() {
    const stage::Rect bounds = boundingBox();
    if (bounds.getMaxX() <= 0) Hp = 0;
    if (bounds.getMaxY() <= 0) fallIntoGap();
}

void KXActor::fallIntoGap() {
    KXMapLayer* map = runMap();
    if (map != nullptr && map->getWaitForSuperMode()) {
        setPosition(kSuperModeEntry);
        if (KXControlLayer* control = runControl()) control->showSuperMode();
        map->setWaitForSuperMode(false);
        return;
    }
    updateHp(-static_cast<int>(HpMax * kGapFallCost));
    if (Hp <= 0) return;
    fly(kGapFlySeconds, false);
    if (map != nullptr) map->extraSpeed(kBoostSeconds, kBoostAmount);
}

void KXActor::updateGravityEffect(float dt) {
    const float t = dt > kMaxGravityStep ? kMaxGravityStep : dt;
    if (IsIgnoreGravity) return;
    if (IsOnLand) {
        Speed = 0;
        jumpCount = 0;
        return;
    }
    const float dy = Speed * t - 0.5f * ActorGravity * t * t;
    Speed -= ActorGravity * t;
    setPosition(getPosition() + stage::Vec2(0, dy));
}

void KXActor::updateCollide(float /*dt*/) {
    if (IsInBigSkill && CurrentBigSkill == SKILL_BATTLEAX) return;
    KXMapLayer* map = runMap();
    stage::RefList<KXBox>* boxes = map != nullptr ? map->getBoxArray() : nullptr;
    stage::Vec2 p = getPosition();
    isLandedInPass = false;
    isBlockedInPass = false;
    if (boxes != nullptr) {
        for (KXBox* box : *boxes) {
            if (box == nullptr) break;
            // Taken off the road already, but still listed while the map is paused
            // (the transformation's cut-scene): not broken or counted again.
            if (box->getIsRemove()) continue;
            autoCoinGet(box);
            const stage::Rect boxBounds = box->boundingBox();
            const stage::Rect heroBounds = boundingBox();
            if (!boxBounds.intersectsRect(heroBounds)) continue;
            if (collideWithGift(box)) continue;
            if (IsFlying || box->getIsPervious()) continue;
            // In the plane the first solid ends the pass and changes nothing.
            if (IsInPlane) return;
            if (isLandedInPass && isBlockedInPass) continue;
            const Penetration overlap = penetration(heroBounds, boxBounds);
            collideWithSolid(box, overlap.x, overlap.y, p);
        }
    }
    IsOnLand = isLandedInPass;
    IsOnBlock = isBlockedInPass;
    setPosition(p);
}

void KXActor::collideWithSolid(KXBox* box, int ox, int oy, stage::Vec2& p) {
    bool vertical = std::abs(ox) >= std::abs(oy);
    if (!vertical && !isBlockedInPass) {
        if (ox == 0 && IsOnBlock) {
            isBlockedInPass = true;
            return;
        }
        // A corner of a high kind met while falling is a landing, not a block.
        if (Speed < 0 && box->getType() > BOX_HANG_L) {
            vertical = true;
        } else {
            p.x += static_cast<float>(ox) + (ox >= 0 ? kRightPushExtra : 0);
            isBlockedInPass = true;
        }
    }
    if (!vertical || isLandedInPass) return;
    if (oy == 0 && IsOnLand) {
        isLandedInPass = true;
        return;
    }
    if (isRoadKind(box->getType())) {
        landOnRoad(box, oy, p);
        return;
    }
    if (CurrentBigSkill == SKILL_BATTLEAX) return;
    box->showCollideEffect();
    p.y += static_cast<float>(oy);
    if (Speed >= 0) return;
    Speed = 0;
    // A bounce does not count as standing.
    if (box->getType() == BOX_BOUNCE_STONE) {
        jump(static_cast<float>(BaseJumpHigh), true);
        if (KXMapLayer* map = runMap()) map->extraSpeed(kBounceStoneBoostSeconds, kBounceStoneBoostAmount);
        return;
    }
    jump(static_cast<float>(BaseJumpHigh) * kBounceFactor, true);
}

void KXActor::landOnRoad(KXBox* box, int oy, stage::Vec2& p) {
    if (Speed >= 0) return;
    p.y += static_cast<float>(oy);
    isLandedInPass = true;
    Speed = 0;
    auto* road = dynamic_cast<KXRoad*>(box);
    if (road == nullptr) return;
    StandHighLevel = road->getHight();
    KXMapLayer* map = runMap();
    road->standEffect(map != nullptr ? map->getSpeed() : 0);
}

void KXActor::collideOver(float dt) {
    if (IsOnLand) updateState(IsOnBlock ? HERO_STAND : HERO_RUN, false);
    if (ActorState == HERO_DIZZY || IsInPlane) return;
    KXMapLayer* map = runMap();
    const float gap = map != nullptr ? map->updateMoveGapWithHeroState(dt) : 0;
    if (!IsBindX) return;
    const float x = getPositionX();
    float dx = 0;
    if (x < MaxLeftPosX) {
        dx = IsOnBlock ? 0 : gap / 2;
    } else if (x - MaxLeftPosX > kAheadSlack) {
        dx = -gap;
    }
    setPosition(getPosition() + stage::Vec2(dx, 0));
}

void KXActor::updateCollideNpc(float /*dt*/) {
    if (IsFlying || IsInBigSkill) return;
    KXMapLayer* map = runMap();
    stage::RefList<KXNpc>* enemies = map != nullptr ? map->getNpcArray() : nullptr;
    if (enemies == nullptr) return;
    isLandedInPass = IsOnLand;
    isBlockedInPass = IsOnBlock;
    stage::Vec2 p = getPosition();
    for (KXNpc* enemy : *enemies) {
        if (enemy == nullptr) break;
        // A boss the hero has run past is out of his way.
        if (enemy->getIsBoss() && enemy->getLeftPos().x < getRightPos().x) continue;
        const stage::Rect enemyBounds = enemy->boundingBox();
        const stage::Rect heroBounds = boundingBox();
        if (enemyBounds.intersectsRect(heroBounds)) {
            if (IsInCar && !enemy->getIsBoss()) {
                enemy->death();
                continue;
            }
            if (IsInPlane || collideBossEffect(enemy) || enemy->getRunWay() == 1) continue;
            const Penetration overlap = penetration(heroBounds, enemyBounds);
            if (std::abs(overlap.x) < std::abs(overlap.y) && overlap.x <= 0) {
                isBlockedInPass = true;
                if (overlap.x < 0) p.x += static_cast<float>(overlap.x);
            }
        }
        if (isLandedInPass || isBlockedInPass) break;
    }
    IsOnLand = isLandedInPass;
    IsOnBlock = isBlockedInPass;
    setPosition(p);
}

void KXActor::jump(float height, bool force) {
    if (IsFlying || IsInPlane) return;
    if (!IsOnLand && !force && jumpCount >= MaxJumpTimes) return;
    if (height != 0) {
        Speed = height;
        jumpCount = 0;
        updateState(HERO_JUMP, force);
    } else {
        Speed = static_cast<float>(BaseJumpHigh) - kJumpStepPerJump * static_cast<float>(jumpCount);
        jumpCount += 1;
        updateState(HERO_JUMP, true);
    }
    IsOnLand = false;
}

stage::Vec2 KXActor::getRightPos() const {
    return getPosition() + stage::Vec2(getContentSize().width / 2, 0);
}

stage::Vec2 KXActor::getUpPos() const {
    return getPosition() + stage::Vec2(0, getContentSize().height / 2);
}

stage::Vec2 KXActor::getBottomPos() const {
    return getPosition() - stage::Vec2(0, getContentSize().height / 2);
}

void KXActor::repairPosYOnRoad() {
    float y = kDefaultRoadTop;
    KXMapLayer* map = runMap();
    if (stage::RefList<KXBox>* boxes = map != nullptr ? map->getBoxArray() : nullptr) {
        const float x = getPositionX();
        for (KXBox* box : *boxes) {
            if (box == nullptr) break;
            const int type = box->getType();
            if (!isRoadKind(type) && type != BOX_BRICK && type != BOX_GLASS) continue;
            if (box->getLeftPos().x > x || x > box->getRightPos().x) continue;
            y = box->getWorldPos(box->getUpPos()).y;
            break;
        }
    }
    setPositionY(y + getContentSize().height / 2);
}

void KXActor::clearBoxBind(stage::Node* object) {
    KXMapLayer* map = runMap();
    stage::RefList<KXBox>* boxes = map != nullptr ? map->getBoxArray() : nullptr;
    if (boxes == nullptr || object == nullptr) return;
    for (KXBox* box : *boxes) {
        if (box == nullptr) break;
        if (box->getAimNode() != object) continue;
        box->setAimNode(nullptr);
        box->bulletFly(object->getPosition(), kReleasedShotSpeed);
    }
}

bool KXActor::getIsWillLand() const {
    return IsFlying && Armature != nullptr && Armature->getActionByTag(kLandingBlinkActionTag) != nullptr;
}

void KXActor::landSpeedChange(float value) {
    LandSpeedChangeValue = value;
}
