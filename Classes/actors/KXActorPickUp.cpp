// What a road object the hero touches does to him (coins, pick-ups, rides,
// gifts, hazards), what a flying, riding or giant hero smashes, and the timed
// effects the pick-ups start: the flight, the giant form and the coin magnet.

#include <algorithm>
#include <vector>

#include "actors/HeroStatTable.h"
#include "actors/KXActor.h"
#include "actors/SkillId.h"
#include "app/KXGameSound.h"
#include "stage/actions/Actions.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/Armature.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXMapLayer.h"

namespace {

constexpr float kFlyPickUpSeconds = 4.0f;
// Equals the whole flight of the fly pick-up: 0.5 s of rise, three one-second bobs and the
// one-second warning.
constexpr float kFlyPickUpBoost = 4.5f;
constexpr float kFlyLandSpeedChange = 400;
constexpr float kGiantSeconds = 5.0f;
constexpr float kPlanePickUpSeconds = 15;
constexpr float kMotorbikePickUpSeconds = 10;
constexpr float kMagnetSeconds = 4.0f;
constexpr float kTimePlusSeconds = 15;
constexpr stage::Vec2 kTimePlusLabel(480, 398);

constexpr float kShortestFlight = 2.0f;
constexpr float kFlightHeight = 300;
constexpr float kFlightRise = 0.5f;
constexpr float kFlightBob = 80;
constexpr float kFlightBobHalf = 0.5f;
constexpr float kGiantFactor = 1.5f;

constexpr float kMagnetReach = 400;
constexpr float kMagnetPull = 1000;

bool isGift(int kind) {
    return kind >= BOX_GIFT_GOLD && kind <= BOX_GIFT_HZ_3;
}

void breakAndRemove(KXBox* object) {
    object->showBombEffect(stage::Vec2());
    object->remove();
}

// A flight bobs 80 points down and up once a second after rising to its height.
stage::FiniteTimeAction* flightBob() {
    return stage::Sequence::create(
        stage::EaseSineOut::create(stage::MoveBy::create(kFlightBobHalf, stage::Vec2(0, -kFlightBob))),
        stage::EaseSineOut::create(stage::MoveBy::create(kFlightBobHalf, stage::Vec2(0, kFlightBob))));
}

}  // namespace

// True means the touch is dealt with, and updateCollide skips the object; false passes it on to
// the solid handling as something to land on or be blocked by. The order of the tests matters:
// smashing while flying or riding comes before a giant's smashing, and both come before the
// pick-up's own effect.
bool KXActor::collideWithGift(KXBox* object) {
    const int kind = object->getType();
    if (kind >= 1 && !object->getIsGiveCoin()) object->setIsGiveCoin(true);
    // Flying or riding, everything but gaps and roads is smashed without its effect.
    if ((IsFlying || IsInCar || IsInPlane) && kind > BOX_ROAD_GOLD) {
        // Only the motorbike smashes a bounce stone. In flight updateCollide then passes over it,
        // and in the plane it ends the pass unless it is pervious.
        if (!IsInCar && kind == BOX_BOUNCE_STONE) return false;
        if (IsInCar) playSound(SOUND_BUMP_GIFT);
        breakAndRemove(object);
        return true;
    }
    // The range includes BOX_SHIELD itself, so a giant breaks that pick-up and gets no defence
    // from it.
    if (IsHuge && kind >= BOX_GRAVBOOT_SHIELD && kind <= BOX_SHIELD) {
        breakAndRemove(object);
        return true;
    }
    if (isGift(kind)) {
        // The gift's own effect pays it and removes it.
        object->showBombEffect(stage::Vec2());
        return true;
    }
    return takeObject(object, kind);
}

bool KXActor::takeObject(KXBox* object, int kind) {
    switch (kind) {
        case BOX_RATTAN:
            breakAndRemove(object);
            beHit(-object->getAttackValue(), object);
            return true;
        case BOX_COIN:
            breakAndRemove(object);
            return true;
        case BOX_FLY:
            breakAndRemove(object);
            landSpeedChange(kFlyLandSpeedChange);
            fly(kFlyPickUpSeconds, false);
            if (KXMapLayer* map = runMap()) map->extraSpeed(kFlyPickUpBoost, kBoostAmount);
            return true;
        case BOX_GIANT:
            breakAndRemove(object);
            huge(kGiantSeconds);
            return true;
        case BOX_PLANE:
            Speed = 0;
            inPlane(kPlanePickUpSeconds, object);
            // Removed only now, because inPlane reads the object's position for the start of the
            // ride.
            object->remove();
            return true;
        case BOX_MOTORBIKE:
            // inCar leaves Speed alone, so the jump or fall he arrives with is stopped here.
            Speed = 0;
            inCar(kMotorbikePickUpSeconds, object);
            object->remove();
            return true;
        case BOX_TIME_PLUS:
            takeTimePlus(object);
            return true;
        case BOX_MAGNET:
            breakAndRemove(object);
            autoCoin(kMagnetSeconds);
            return true;
        case BOX_HEAL:
            // A tenth of the maximum plus 100, with the fraction dropped: 1255 gives 225.
            updateHp(static_cast<int>(static_cast<float>(HpMax) * 0.1f + 100));
            breakAndRemove(object);
            return true;
        case BOX_BOMB_BUCKET:
            // Its explosion is its break effect; it is not removed here.
            object->showBombEffect(stage::Vec2());
            return true;
        case BOX_SHIELD:
            object->remove();
            showDefense();
            return true;
        case BOX_ICE:
            touchIce(object);
            return true;
        case BOX_FIRE:
            // Not removed: it hurts again once the hit protection is over.
            beHit(-object->getAttackValue(), nullptr);
            return true;
        default:
            return breakWithAttack(object);
    }
}

void KXActor::takeTimePlus(KXBox* object) {
    // The time pick-up's break effect removes it.
    object->showBombEffect(stage::Vec2());
    if (KXControlLayer* control = runControl())
        control->setTimeRemain(control->getTimeRemain() + kTimePlusSeconds);
    if (KXEffectLayer* effects = runEffects())
        effects->showLabelBMFont(LABEL_TIME_PLUS, kTimePlusLabel, ".15");
}

void KXActor::touchIce(KXBox* object) {
    const int damage = -object->getAttackValue();
    // Ice that cannot be destroyed freezes and hurts him even in the middle of an attack; other
    // ice costs hit points only when he is not attacking.
    if (!object->getIsCanBeDestroyed()) {
        freeze();
        beHit(damage, nullptr);
    } else if (ActorState == HERO_ATTACK) {
        object->showBombEffect(stage::Vec2());
    } else {
        beHit(damage, nullptr);
        object->showBombEffect(stage::Vec2());
    }
    // Gone in all three cases, so the same ice cannot freeze him again on the next update.
    object->remove();
}

bool KXActor::breakWithAttack(KXBox* object) {
    if (ActorState != HERO_ATTACK || !object->getIsCanBeDestroyed()) return false;
    breakAndRemove(object);
    if (KXEffectLayer* effects = runEffects())
        effects->playAnimateForBombSprite(object->getWorldPos(stage::Vec2()), BOMB_ATTACK);
    playSound(SOUND_HIT);
    return true;
}

// Starts a flight, which replaces a ride or the giant form. Without force a flight under way goes
// on unchanged; with force, as the star hand uses it, the flight starts over.
void KXActor::fly(float seconds, bool force) {
    if (IsFlying && !force) return;
    // Left running, the earlier flight's last step would call flyCallBack in the middle of the new
    // one.
    stopActionByTag(kFlyActionTag);
    cancleBadEffect();
    // These return at once when their state is not on. They must run before the lines below:
    // ending a ride hides the wind, and ending the plane restores gravity, which would pull him
    // out of the flight.
    inCarCallBack();
    inPlaneCallBack();
    hugeCallBack();
    if (KXEffectLayer* effects = runEffects()) effects->showWindEffect();
    playSound(SOUND_ITEM);
    ActorGravity = 0;
    Speed = 0;
    IsFlying = true;
    const float t = std::max(seconds, kShortestFlight);
    // 0.5 s up, one bob a second for (t - 1) s, then the one-second warning.
    std::vector<stage::FiniteTimeAction*> steps{
        stage::MoveTo::create(kFlightRise, stage::Vec2(getPositionX(), kFlightHeight))};
    // Whole bobs only: 4 s gives three and a flight of 4.5 s, 8 s gives seven and 8.5 s, while 3.7
    // s gives two.
    for (int round = 0; round < static_cast<int>(t - 1); ++round)
        steps.push_back(flightBob());
    steps.push_back(stage::CallFunc::create([this] { flyPreviousCallBack(); }));
    steps.push_back(stage::DelayTime::create(kWarningSeconds));
    steps.push_back(stage::CallFunc::create([this] { flyCallBack(); }));
    stage::Action* flight = stage::Sequence::create(steps);
    flight->setTag(kFlyActionTag);
    runAction(flight);
    updateState(HERO_FLY, force);
}

// getIsWillLand finds this blink by its tag on the armature, which is how it tells that the flight
// is about to end.
void KXActor::flyPreviousCallBack() {
    if (Armature == nullptr) return;
    stage::Action* blink = stage::Blink::create(kWarningSeconds, kWarningBlinks);
    blink->setTag(kLandingBlinkActionTag);
    Armature->runAction(blink);
}

void KXActor::flyCallBack() {
    if (!IsFlying) return;
    ActorGravity = kGravity;
    // Cleared before the jump below, because jump refuses while he is flying.
    IsFlying = false;
    if (flyEffectSprite != nullptr) {
        flyEffectSprite->stopAllActions();
        flyEffectSprite->setVisible(false);
    }
    ActorState = HERO_JUMP;
    // Forced, so the jumps already counted cannot stop it, yet height 0 still takes the counted
    // branch: with one jump used he starts 50 slower than BaseJumpHigh.
    jump(0, true);
    if (KXEffectLayer* effects = runEffects()) effects->hideWindEffect();
    playSound(SOUND_FLY_END);
    // The landing sound is still queued, so it plays after the others stop.
    KXGameSound::sharedEngine()->stopAllEffects();
}

void KXActor::huge(float seconds) {
    if (IsHuge) return;
    IsHuge = true;
    if (Armature != nullptr) Armature->setScale(armatureScale() * kGiantFactor);
    changeContentSize(CONTENT_SIZE_GIANT);
    updateDefense();
    runEffectTimeline(seconds, kHugeActionTag, &KXActor::hugePreviousCallBack, &KXActor::hugeCallBack);
}

void KXActor::hugePreviousCallBack() {
    if (Armature == nullptr) return;
    stage::Action* blink = stage::Blink::create(kWarningSeconds, kWarningBlinks);
    blink->setTag(kGiantBlinkActionTag);
    Armature->runAction(blink);
}

// Besides the timeline, fly, inCar and inPlane call this to end the form early.
void KXActor::hugeCallBack() {
    if (!IsHuge) return;
    IsHuge = false;
    // After an early end the timeline would otherwise go on and cut the next giant form short.
    stopActionByTag(kHugeActionTag);
    if (Armature != nullptr) {
        // Stopped, the blink gives the armature back the visibility it had.
        Armature->stopActionByTag(kGiantBlinkActionTag);
        Armature->setColor(stage::Color3B{255, 255, 255});
        // Worked out afresh instead of divided by 1.5, so a change of the extra scale in the
        // meantime is kept.
        Armature->setScale(armatureScale());
    }
    changeContentSize(CONTENT_SIZE_NORMAL);
    updateDefense();
}

float KXActor::armatureScale() const {
    return actorDisplay().armatureScale + getExtraArmatureScale();
}

void KXActor::autoCoin(float seconds) {
    IsAutoCoin = true;
    // Untagged: a second magnet does not extend the first, which ends at its own time.
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create([this] { autoCoinCallBack(); })));
}

void KXActor::autoCoinCallBack() {
    IsAutoCoin = false;
}

// Called before the touch test, so coins are drawn in from a distance. Flight and both rides pull
// coins as the magnet does, without setting IsAutoCoin.
void KXActor::autoCoinGet(KXBox* object) {
    if (IsInBigSkill && CurrentBigSkill == SKILL_BATTLEAX) return;
    if (!IsAutoCoin && !IsFlying && !IsInCar && !IsInPlane) return;
    if (object->getType() != BOX_COIN || object->getIsRemove()) return;
    if (object->getPosition().distance(getPosition()) >= kMagnetReach) return;
    object->flyToAim(this, kMagnetPull);
}
