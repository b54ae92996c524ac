// How the hero takes damage and recovers: hit points, the hit protection, the
// one-hit shield, the hit flash by the kind of what hit him, dizziness and
// freezing, boss contact, death, and his two restarts (the start of a run and
// the relive after a death).

#include <algorithm>
#include <cstdio>

#include "actors/HeroStatTable.h"
#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/SkillId.h"
#include "app/SoundId.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/skeletal/Armature.h"
#include "world/KXBox.h"
#include "world/KXEffectLayer.h"
#include "world/KXMapLayer.h"

namespace {

constexpr float kHitProtectSeconds = 1.0f;
constexpr std::uint8_t kProtectedOpacity = 150;
constexpr float kBadEffectSeconds = 1.5f;
// The enemy kind whose hits flash the hero green.
constexpr int kGreenFlashNpcType = 11;
// The bosses that hurt on contact while in their big skill.
constexpr int kContactBossTypes[] = {11, 13};
// Where the hero starts a run and comes back after a relive.
constexpr stage::Vec2 kStartPosition(100, 240);
constexpr float kStartFlySeconds = 2.0f;
// Length -1: the map's standard base road.
constexpr int kBaseRoad = -1;

}  // namespace

void KXActor::beHit(int delta, KXBox* source) {
    if (getIsProtected()) return;
    if (IsWithDefense) {
        hideDefense();
        return;
    }
    updateHp(delta);
    updateState(HERO_BE_HIT, false);
    KXEffectLayer* effects = runEffects();
    if (effects != nullptr) {
        char text[32];
        const int shown = delta - static_cast<int>(randomUnit() * 10);
        std::snprintf(text, sizeof text, "%d", shown);
        effects->showLabelBMFont(LABEL_HERO_DAMAGE, getUpPos() - stage::Vec2(10, 0), text);
    }
    if (source != nullptr) {
        if (effects != nullptr) {
            const stage::Vec2 middle = (source->getWorldPos(stage::Vec2(0, 0)) + getPosition()) / 2;
            effects->playAnimateForBombSprite(middle, BOMB_HERO_HIT);
        }
        showBeHitEffect(source);
        playSound(SOUND_BOARD_CLASH);
    }
    protectTime(kHitProtectSeconds);
}

void KXActor::updateHp(int delta) {
    Hp = std::clamp(Hp + delta, 0, HpMax);
}

bool KXActor::getIsProtected() const {
    if (IsFlying || IsHuge || IsInCar || IsInPlane || IsInProtected || IsInBigSkill) return true;
    if (ActorState != HERO_ATTACK) return false;
    return AttackState == ATTACK_JUMP || AttackState == ATTACK_XX || AttackState == ATTACK_XXX_1 ||
           AttackState == ATTACK_XXX_2;
}

void KXActor::protectTime(float seconds) {
    IsInProtected = true;
    protectTimer = seconds;
}

void KXActor::updateForProtect(float dt) {
    // A protection set without a timer (a beaten boss) therefore ends here, in
    // the next update: holding it would keep the gap fall from starting super mode.
    if (IsInProtected) {
        protectTimer -= dt;
        setArmatureOpacity(kProtectedOpacity);
        if (protectTimer > 0) return;
        IsInProtected = false;
    }
    setArmatureOpacity(255);
}

void KXActor::setArmatureOpacity(std::uint8_t opacity) {
    if (Armature != nullptr) Armature->setOpacity(opacity);
}

void KXActor::showDefense() {
    IsWithDefense = true;
    if (shieldSprite != nullptr) shieldSprite->setVisible(true);
    updateDefense();
}

void KXActor::hideDefense() {
    IsWithDefense = false;
    if (shieldSprite != nullptr) shieldSprite->setVisible(false);
}

void KXActor::updateDefense() {
    if (!IsWithDefense || shieldSprite == nullptr) return;
    if (IsFlying) {
        shieldSprite->setVisible(false);
        return;
    }
    const stage::Size size = getContentSize();
    shieldSprite->setVisible(true);
    shieldSprite->setPosition(size.width * (actorDisplay().shieldFactor + 0.5f), size.height / 2);
    const float pictureHeight = shieldSprite->getContentSize().height;
    if (pictureHeight > 0) shieldSprite->setScale(size.height / pictureHeight + 0.3f);
}

void KXActor::showBeHitEffect(KXBox* source) {
    if (hitFlashSprite == nullptr || source == nullptr) return;
    const stage::Size size = getContentSize();
    hitFlashSprite->setVisible(true);
    hitFlashSprite->stopAllActions();
    hitFlashSprite->setPosition(size.width / 2, size.height / 2);
    const float pictureHeight = hitFlashSprite->getContentSize().height;
    if (pictureHeight > 0) hitFlashSprite->setScale(size.height / pictureHeight);
    switch (source->getType()) {
        case BOX_LIGHT_BALL:
            flashTwice("light_blue_hit_effect");
            return;
        case BOX_PINK_BALL:
            flashTwice("light_red");
            return;
        case BOX_GREEN_LIGHT:
            // The boss that fired the light may have left play since: the map
            // then cleared the light's owner. Nobody blinks, and no tip shows,
            // which nobody would hide and a later boss's judgement would dash at.
            if (auto* boss = dynamic_cast<KXNpc*>(source->getAimNode())) {
                showTipsOnHead(0);
                boss->boss2ShowBlink();
            }
            showBeHitEffectCallBack();
            return;
        case BOX_LIGHT_SIGN:
            flashTwice("light_blue_hit_effect");
            dizzy();
            return;
        default:
            break;
    }
    auto* enemy = dynamic_cast<KXNpc*>(source);
    if (enemy != nullptr && enemy->getNpcType() == kGreenFlashNpcType) flashArmatureGreen();
    showBeHitEffectCallBack();
}

void KXActor::flashTwice(const char* animation) {
    stage::Animate* animate = packAnimation(animation);
    if (animate == nullptr) {
        showBeHitEffectCallBack();
        return;
    }
    hitFlashSprite->runAction(stage::Sequence::create(
        stage::Repeat::create(animate, 2), stage::CallFunc::create([this] { showBeHitEffectCallBack(); })));
}

void KXActor::flashArmatureGreen() {
    if (Armature == nullptr) return;
    stage::Action* flash =
        stage::Repeat::create(stage::Sequence::create(stage::TintTo::create(0.2f, 0, 255, 0),
                                                      stage::TintTo::create(0.2f, 255, 255, 255)),
                              3);
    flash->setTag(kArmatureFlashActionTag);
    Armature->runAction(flash);
}

void KXActor::showBeHitEffectCallBack() {
    if (hitFlashSprite != nullptr) hitFlashSprite->setVisible(false);
}

void KXActor::dizzy() {
    if (IsSuperMan || getIsProtected()) return;
    IsDizzy = true;
    updateState(HERO_DIZZY, true);
    dizzyTimer = kBadEffectSeconds;
}

void KXActor::dizzyCancle() {
    if (!IsDizzy) return;
    IsDizzy = false;
    ActorState = HERO_STAND;
}

void KXActor::freeze() {
    if (IsSuperMan) return;
    if (iceSprite != nullptr) iceSprite->setVisible(true);
    updateState(HERO_FROZEN, true);
    freezeTimer = kBadEffectSeconds;
}

void KXActor::freezeCancle() {
    if (iceSprite != nullptr) iceSprite->setVisible(false);
    ActorState = HERO_STAND;
}

void KXActor::cancleBadEffect() {
    hideAllTips();
    dizzyCancle();
    freezeCancle();
}

void KXActor::updateForBadEffect(float dt) {
    if (IsDizzy) {
        dizzyTimer -= dt;
        if (dizzyTimer <= 0) dizzyCancle();
    }
    if (ActorState == HERO_FROZEN) {
        freezeTimer -= dt;
        if (freezeTimer <= 0) freezeCancle();
    }
}

bool KXActor::isInBadState() const {
    return ActorState == HERO_DIZZY || ActorState == HERO_FROZEN;
}

void KXActor::initForBadEffect() {
    iceSprite = stage::Sprite::createWithSpriteFrameName("eff_bing.png");
    if (iceSprite == nullptr) return;
    iceSprite->setScale(0.7f);
    iceSprite->setAnchorPoint(stage::Vec2(0.5f, 0.1f));
    iceSprite->setPosition(getContentSize().width / 2 + 10, 0);
    iceSprite->setVisible(false);
    addChild(iceSprite, 0);
}

bool KXActor::collideBossEffect(KXNpc* enemy) {
    if (enemy == nullptr || !enemy->getIsInBigSkill()) return false;
    const int type = enemy->getNpcType();
    if (std::find(std::begin(kContactBossTypes), std::end(kContactBossTypes), type) ==
        std::end(kContactBossTypes))
        return false;
    beHit(-enemy->getAttackValue(0), nullptr);
    return true;
}

void KXActor::death() {
    if (getActionByTag(kDeathActionTag) != nullptr) return;
    // A return to the normal form still waiting for its 0.1 s would be stopped
    // below and never finish: the form would stay for the rest of the run.
    completePendingReturn();
    unschedule(&KXActor::update);
    stopAllActions();
    if (Armature != nullptr) Armature->stopAllActions();
    IsInProtected = true;
    IsOnBlock = true;
    cancleBadEffect();
    gatherPowerStop();
    flyCallBack();
    playAnimateByName("death");
    stage::Action* fall = stage::Spawn::create(
        stage::Sequence::create(stage::JumpBy::create(1.0f, stage::Vec2(-100, -300), 200, 1),
                                stage::CallFunc::create([this] { deathCallBack(); })),
        stage::RotateBy::create(0.6f, -180));
    fall->setTag(kDeathActionTag);
    runAction(fall);
    playSound(SOUND_HERO_DIE);
    clearBoxBind(this);
}

void KXActor::deathCallBack() {
    updateState(HERO_DEAD, false);
}

void KXActor::reset() {
    resumeTimersAndActions();
    initValues();
    setPosition(kStartPosition);
    ActorState = HERO_JUMP;
    fly(kStartFlySeconds, true);
    if (KXMapLayer* map = runMap()) map->extraSpeed(kBoostSeconds, kBoostAmount);
}

void KXActor::relive() {
    resumeTimersAndActions();
    unschedule(&KXActor::update);
    schedule(&KXActor::update);
    completePendingReturn();
    stopAllActions();
    endEffectsForRelive();
    initDataWithSaveLevelAndType(IsSuperMan ? HERO_FORM_SUPER_MAN : HERO_FORM_NORMAL);
    if (Armature != nullptr) {
        Armature->setOpacity(255);
        Armature->setColor(stage::Color3B::white());
    }
    IsOnLand = false;
    IsOnBlock = false;
    IsDizzy = false;
    Speed = 0;
    jumpCount = 0;
    IsFlying = false;
    IsAutoCoin = false;
    IsHuge = false;
    IsInCar = false;
    IsInPlane = false;
    IsInProtected = false;
    IsIgnoreGravity = false;
    CurrentBigSkill = SKILL_NONE;
    IsBindX = true;
    initHpWithType(IsSuperMan ? HERO_FORM_SUPER_MAN : HERO_FORM_NORMAL);
    setRotation(0);
    setPosition(kStartPosition);
    ActorState = HERO_FLY;
    fly(kStartFlySeconds, true);
    if (KXMapLayer* map = runMap()) {
        map->extraSpeed(kBoostSeconds, kBoostAmount);
        map->createBaseMap(kBaseRoad);
    }
}

void KXActor::endEffectsForRelive() {
    // A death during a big skill or the cut-scene stopped the actions that end
    // them: without this the relived run would never give the controls back.
    endBigSkill();
    inCarCallBack();
    inPlaneCallBack();
    hugeCallBack();
    hideDefense();
    flyCallBack();
    hideAllTips();
    setVisible(true);
}

void KXActor::completePendingReturn() {
    // changeToNomal runs its 0.1 s wait under this tag.
    if (getActionByTag(kChangeToNormalActionTag) == nullptr) return;
    stopActionByTag(kChangeToNormalActionTag);
    changeToNormalCallBack();
}
