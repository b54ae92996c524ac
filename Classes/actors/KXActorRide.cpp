// The hero's two rides, the motorbike and the plane: the ride's picture takes
// the armature's place and is his collision box, the HUD shows the ride's
// controls, and a timed action ends the ride after a one-second warning.

#include "actors/KXActor.h"
#include "app/KXGameSound.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/Armature.h"
#include "world/KXBox.h"
#include "world/KXEffectLayer.h"
#include "world/KXMapLayer.h"

namespace {

constexpr float kWheelTurnSeconds = 0.2f;
constexpr int kExhaustFireTag = 11;
constexpr int kPlaneFireTag = 14;
constexpr float kCarSpeedUpSeconds = 0.1f;
// About 18 shots a second for as long as the ride lasts, its warning second included.
constexpr float kPlaneShotInterval = 0.055f;
// The plane's muzzle, from the hero's position.
constexpr stage::Vec2 kPlaneMuzzle(70, -34);
constexpr stage::Vec2 kPlaneLandingPoint(200, 380);
constexpr int kPlaneRiseSpeed = 3;
constexpr int kPlaneLandSpeed = 6;
// The map's holder of the road objects and shots (its child with this tag).
constexpr int kMapWorldHolderTag = 1;

stage::Sprite* addPiece(stage::Node* parent, const char* frame, const stage::Vec2& at, int z) {
    stage::Sprite* piece = stage::Sprite::createWithSpriteFrameName(frame);
    if (piece == nullptr) return nullptr;
    piece->setPosition(at);
    parent->addChild(piece, z);
    return piece;
}

void addWheel(stage::Node* bike, const stage::Vec2& at) {
    if (stage::Sprite* wheel = addPiece(bike, "mot_lunt.png", at, -1))
        wheel->runAction(stage::RepeatForever::create(stage::RotateBy::create(kWheelTurnSeconds, 180)));
}

// The motorbike node: frame with its rider, two turning wheels, the exhaust fire
// that the speed-up shows. Its content size is left empty for the caller.
stage::Node* buildMotorbike(stage::Sprite*& frame) {
    // frame is handed back for its size and is null when its picture is missing; the wheels and
    // fire are still built then.
    stage::Node* bike = stage::Node::create();
    frame = addPiece(bike, "MTL.png", stage::Vec2(0, 0), 0);
    if (frame != nullptr) {
        frame->setAnchorPoint(stage::Vec2(0, 0));
        addPiece(frame, "body.png", stage::Vec2(70, 68), 0);
    }
    addWheel(bike, stage::Vec2(45, 18));
    addWheel(bike, stage::Vec2(111, 18));
    if (stage::Sprite* fire = addPiece(bike, "eff_misslefire0.png", stage::Vec2(5, 45), -1)) {
        fire->setTag(kExhaustFireTag);
        fire->setScale(0.7f);
        // Present but invisible until carSpeedUp finds it by its tag and raises the opacity.
        fire->setOpacity(0);
    }
    return bike;
}

}  // namespace

// Each caller flips its ride flag before this, so the HUD is told to change its controls once the
// new state holds.
void KXActor::switchRideEffects(bool riding) {
    if (KXEffectLayer* effects = runEffects()) {
        if (riding)
            effects->showWindEffect();
        else
            effects->hideWindEffect();
    }
    if (KXGameHud* hud = runHud()) hud->changeControls();
}

// The warning comes after the given seconds, not within them: the 10 s motorbike is ridden for 11
// s and the 15 s plane for 16 s. The tag lets the end callback stop the timeline when something
// else ends the effect first.
stage::Action* KXActor::runEffectTimeline(float seconds, int tag, void (KXActor::*warning)(),
                                          void (KXActor::*end)()) {
    stage::Action* timeline = stage::Sequence::create(
        stage::DelayTime::create(seconds), stage::CallFunc::create([this, warning] { (this->*warning)(); }),
        stage::DelayTime::create(kWarningSeconds), stage::CallFunc::create([this, end] { (this->*end)(); }));
    timeline->setTag(tag);
    return runAction(timeline);
}

void KXActor::inCar(float seconds, KXBox* box) {
    if (IsInCar) return;
    IsInCar = true;
    // The giant form must end first: its own timeline would later set the normal content size and
    // so take the ride's collision box away.
    hugeCallBack();
    hideDefense();
    if (Armature != nullptr) Armature->setVisible(false);
    switchRideEffects(true);
    KXGameSound::sharedEngine()->playEffectById(SOUND_MUSIC_2021, true, false);
    const stage::Vec2 start = box != nullptr ? convertToWorldSpace(box->getPosition()) : getPosition();
    stage::Sprite* frame = nullptr;
    stage::Node* bike = buildMotorbike(frame);
    addChild(bike, kMotorbikeTag, kMotorbikeTag);
    // Taken while the node is still empty, so the frame stands at the node's origin.
    changeContentSize(CONTENT_SIZE_MOTORBIKE);
    setPosition(start);
    if (frame != nullptr) bike->setContentSize(frame->getContentSize());
    runEffectTimeline(seconds, kCarActionTag, &KXActor::inCarPreviousCallBack, &KXActor::inCarCallBack);
}

void KXActor::inCarPreviousCallBack() {
    if (stage::Node* bike = getChildByTag(kMotorbikeTag))
        bike->runAction(stage::Blink::create(kWarningSeconds, kWarningBlinks));
}

// Reached from the timeline, or from fly, which calls it with or without a ride.
void KXActor::inCarCallBack() {
    if (!IsInCar) return;
    KXGameSound::sharedEngine()->playBackgroundMusic();
    IsInCar = false;
    // When fly ends the ride, the rest of the timeline must not end a later one.
    stopActionByTag(kCarActionTag);
    changeContentSize(CONTENT_SIZE_NORMAL);
    removeChildByTag(kMotorbikeTag, true);
    if (Armature != nullptr) Armature->setVisible(true);
    switchRideEffects(false);
}

// Height 0 takes the counted branch of jump, so MaxJumpTimes holds on the motorbike too and each
// further jump in the air starts 50 slower. The sound comes even when the jump is refused.
void KXActor::carJump() {
    playSound(SOUND_DRIFT);
    jump(0, false);
}

void KXActor::carSpeedUp() {
    playSound(SOUND_DRIFT);
    stage::Node* bike = getChildByTag(kMotorbikeTag);
    if (stage::Node* fire = bike != nullptr ? bike->getChildByTag(kExhaustFireTag) : nullptr) {
        fire->setOpacity(255);
        // An unfinished burst would otherwise fade the fire out under the new one.
        fire->stopAllActions();
        // Restarted on every press.
        stage::Animate* burst = packAnimation("fire_end");
        fire->runAction(sequenceOf(
            {burst != nullptr ? stage::Repeat::create(burst, 2) : nullptr, stage::FadeOut::create(0.1f)}));
    }
    if (KXMapLayer* map = runMap()) map->extraSpeed(kCarSpeedUpSeconds, kBoostAmount);
}

void KXActor::inPlane(float seconds, KXBox* box) {
    if (IsInPlane) return;
    IsInPlane = true;
    hugeCallBack();
    hideDefense();
    if (Armature != nullptr) Armature->setVisible(false);
    Speed = 0;
    // Nothing sets these two again while he is in the plane, so collideOver does not put him into
    // a running or standing state.
    IsOnLand = false;
    IsOnBlock = false;
    ActorState = HERO_STAND;
    switchRideEffects(true);
    const stage::Vec2 start = box != nullptr ? convertToWorldSpace(box->getPosition()) : getPosition();
    if (stage::Sprite* plane = stage::Sprite::createWithSpriteFrameName("super_plane.png")) {
        addChild(plane, kPlaneTag, kPlaneTag);
        changeContentSize(CONTENT_SIZE_PLANE);
        // Read after the size change, so the picture sits in the middle of the plane's own box.
        plane->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        if (stage::Sprite* fire = addPiece(plane, "eff_misslefire0.png", stage::Vec2(-35, 30), -14)) {
            fire->setTag(kPlaneFireTag);
            playForever(fire, "fire_end");
        }
    }
    setPosition(start);
    runEffectTimeline(seconds, kPlaneActionTag, &KXActor::inPlanePreviousCallBack, &KXActor::inPlaneCallBack);
    // With Speed at 0 too, updateGravityEffect moves him by nothing and he keeps his height.
    ActorGravity = 0;
    schedule(&KXActor::updateForShotInPlane, kPlaneShotInterval);
    if (KXMapLayer* map = runMap()) map->planeFlyToSky(kPlaneRiseSpeed);
}

void KXActor::inPlanePreviousCallBack() {
    if (stage::Node* plane = getChildByTag(kPlaneTag))
        plane->runAction(stage::Blink::create(kWarningSeconds, kWarningBlinks));
    // He is put at the landing point while still in the plane, so the map starts its landing a
    // second before gravity returns.
    setPosition(kPlaneLandingPoint);
    if (KXMapLayer* map = runMap()) map->planeLandOnRoad(kPlaneLandSpeed);
    // The HUD's joystick goes here too, once the HUD has one.
}

void KXActor::inPlaneCallBack() {
    if (!IsInPlane) return;
    IsInPlane = false;
    stopActionByTag(kPlaneActionTag);
    changeContentSize(CONTENT_SIZE_NORMAL);
    removeChildByTag(kPlaneTag, true);
    if (Armature != nullptr) Armature->setVisible(true);
    switchRideEffects(false);
    ActorGravity = kGravity;
    unschedule(&KXActor::updateForShotInPlane);
    // The warning asks for this as well; here it covers a ride that fly ends before the warning
    // came.
    if (KXMapLayer* map = runMap()) map->planeLandOnRoad(kPlaneLandSpeed);
}

void KXActor::updateForShotInPlane(float /*dt*/) {
    KXMapLayer* map = runMap();
    stage::Node* objectLayer = map != nullptr ? map->getChildByTag(kMapWorldHolderTag) : nullptr;
    if (objectLayer == nullptr) return;
    // From (200, 380) the muzzle is at (270, 346) in the parent's space; it then goes through
    // world space into that of the map's holder, which need not share the hero's origin.
    stage::Vec2 muzzle = getPosition() + kPlaneMuzzle;
    if (getParent() != nullptr) muzzle = getParent()->convertToWorldSpace(muzzle);
    // The attack value is read for each shot, so a change during the ride counts from the next
    // one.
    if (KXBox* shot = map->addBullet(BOX_PLANE_BULLET, objectLayer->convertToNodeSpace(muzzle)))
        shot->setAttackValue(getRealAttackValue());
}
