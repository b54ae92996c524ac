// The hero's two big skills (the star hand's eight-second flight of star shots,
// the battle axe's three-movement strike on every enemy), the blade slash, and
// his shot at the boss of the gold area's super mode.

#include <cstring>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/SkillId.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/media/ProgressTimer.h"
#include "stage/media/ProgressTo.h"
#include "stage/media/Sprite.h"
#include "world/KXBox.h"
#include "world/KXEffectLayer.h"
#include "world/KXMapLayer.h"

namespace {

constexpr float kStarHandSeconds = 8.0f;
constexpr float kStarHandBoostSeconds = 8.5f;
constexpr float kStarHandTick = 0.5f;
constexpr float kStarShotHeight = 480;
constexpr float kOverlayInSeconds = 0.4f;
constexpr float kBossShareOfBigBlow = 0.01f;
constexpr double kSuperModeShotChance = 0.7;
constexpr float kSuperModeShotScale = 0.7f;
constexpr float kSuperModeShotSpeed = 700;
// Where the blade lands: x 550, at the height of the road there or 80.
constexpr float kBladeLandingX = 550;
constexpr float kBladeGroundDefault = 80;

// The world height of the road across x 550 (the last such piece in list order).
float groundUnderBlade(const KXMapLayer* map) {
    float ground = kBladeGroundDefault;
    if (map == nullptr || map->getBoxArray() == nullptr) return ground;
    for (KXBox* box : *map->getBoxArray()) {
        if (box == nullptr) break;
        if (!isRoadKind(box->getType())) continue;
        if (box->getLeftPos().x <= kBladeLandingX && box->getRightPos().x >= kBladeLandingX)
            ground = box->getWorldPos(box->getUpPos()).y;
    }
    return ground;
}

}  // namespace

int KXActor::getSkillByIndex(int slot, int heroIndex) {
    if (heroIndex != 0) return SKILL_NONE;
    if (slot == 0) return SKILL_STAR_HAND;
    if (slot == 1) return SKILL_BATTLEAX;
    return SKILL_NONE;
}

void KXActor::showBigSkill(int skill) {
    if (IsInBigSkill) return;
    if (skill == SKILL_STAR_HAND) showStarHand();
    if (skill == SKILL_BATTLEAX) showNewBattleax();
}

bool KXActor::isTapToShotStarHand() const {
    return IsInBigSkill && CurrentBigSkill == SKILL_STAR_HAND;
}

void KXActor::shotOneHand() {
    if (CurrentBigSkill != SKILL_STAR_HAND) return;
    playSound(SOUND_SKILL_STAR);
    KXMapLayer* map = runMap();
    if (map == nullptr) return;
    // From the left edge of the level, at a random height.
    const float y = static_cast<float>(randomUnit() * kStarShotHeight);
    KXBox* shot = map->addBullet(BOX_STAR_HAND_BULLET, stage::Vec2(0, y));
    if (shot == nullptr) return;
    shot->setAttackValue(Skill1Value);
    playForever(shot, "hero_bullet_2");
}

void KXActor::shotBulletToSuperModeBoss(const stage::Vec2& target) {
    // The sound comes with every tap, the shot with seven in ten.
    playSound(SOUND_ATTACK_6320);
    if (randomUnit() > kSuperModeShotChance) return;
    KXMapLayer* map = runMap();
    KXBox* shot = map != nullptr ? map->addBullet(BOX_STAR_HAND_BULLET, getRightPos()) : nullptr;
    if (shot == nullptr) return;
    shot->setScale(kSuperModeShotScale);
    shot->setAttackValue(getRealAttackValue());
    // It flies its own straight line, not with the road.
    shot->setMoveWithMap(false);
    playForever(shot, "hero_bullet_2");
    const float seconds = shot->getPosition().distance(target) / kSuperModeShotSpeed;
    // A shot that strikes something is removed first, which stops this flight.
    shot->runAction(stage::Sequence::create(
        stage::MoveTo::create(seconds, target),
        stage::CallFuncN::create([this](stage::Node* node) { callBackForRemoveBox(node); })));
}

void KXActor::showStarHand() {
    releaseHudTouchLock();
    IsInBigSkill = true;
    CurrentBigSkill = SKILL_STAR_HAND;
    IsOnBlock = false;
    fly(kStarHandSeconds, true);
    if (KXMapLayer* map = runMap()) map->extraSpeed(kStarHandBoostSeconds, kBoostAmount);
    schedule(&KXActor::updateForShotAllScreen, kStarHandTick);
    runAction(stage::Sequence::create(stage::DelayTime::create(kStarHandSeconds),
                                      stage::CallFunc::create([this] { showStarHandCallBack(); })));
}

void KXActor::updateForShotAllScreen(float /*dt*/) {
    // 1 and 2 with a chance of 3 in 10 each, 3 and 4 with 2 in 10.
    const int shots = static_cast<int>(randomUnit() * 10) % 4 + 1;
    for (int i = 0; i < shots; ++i)
        shotOneHand();
}

void KXActor::showStarHandCallBack() {
    // CurrentBigSkill stays SKILL_STAR_HAND; the flight ends on its own timing.
    IsInBigSkill = false;
    unschedule(&KXActor::updateForShotAllScreen);
}

void KXActor::endBigSkill() {
    if (!IsInBigSkill) return;
    // Only the star hand shoots on a timer, and only it leaves the map undimmed and running.
    const bool starHand = isScheduled(&KXActor::updateForShotAllScreen);
    IsInBigSkill = false;
    unschedule(&KXActor::updateForShotAllScreen);
    if (starHand) return;
    if (flyEffectSprite != nullptr) flyEffectSprite->setOpacity(255);
    if (shieldSprite != nullptr) shieldSprite->setOpacity(255);
    undimMapAndResume();
}

void KXActor::showNewBattleax() {
    if (IsInBigSkill) return;
    repairPosYOnRoad();
    if (flyEffectSprite != nullptr) flyEffectSprite->setOpacity(0);
    if (shieldSprite != nullptr) shieldSprite->setOpacity(0);
    IsBindX = false;
    IsInBigSkill = true;
    CurrentBigSkill = SKILL_BATTLEAX;
    IsIgnoreGravity = true;
    ActorGravity = 0;
    Speed = 0;
    // Starts the current attack step as any attack does; the axe's first
    // movement then takes its place. The strike goes on from the ends of the
    // movements ("attak_Z_1b", "2b", "3b").
    updateState(HERO_ATTACK, true);
    playAnimateByName("attak_Z_1b");
    dimMap(kOverlayInSeconds);
    if (KXMapLayer* map = runMap()) map->pause();
}

void KXActor::showNewBattleaxCallBack() {
    releaseHudTouchLock();
    if (flyEffectSprite != nullptr) flyEffectSprite->setOpacity(255);
    if (shieldSprite != nullptr) shieldSprite->setOpacity(255);
    IsBindX = true;
    IsInBigSkill = false;
    CurrentBigSkill = SKILL_NONE;
    IsIgnoreGravity = false;
    ActorGravity = kGravity;
    ActorState = HERO_ATTACK_END;
    updateState(HERO_RUN, true);
    undimMapAndResume();
}

void KXActor::showNewBattleaxDamage(const char* eventName) {
    playSound(SOUND_HIT);
    axeBlow(eventName != nullptr && std::strcmp(eventName, "battleax_big_fire") == 0);
}

void KXActor::axeBlow(bool big) {
    KXMapLayer* map = runMap();
    if (map == nullptr) return;
    if (map->getNpcArray() != nullptr) {
        for (const stage::RefPtr<KXNpc>& held : map->getNpcArray()->snapshot()) {
            KXNpc* npc = held.get();
            if (npc == nullptr) break;
            if (!big) {
                npc->beHit(-BaseAttackValue, false);
            } else if (!npc->getIsBoss()) {
                npc->beHit(-npc->getHpMax(), true);
            } else {
                npc->beHit(-static_cast<int>(npc->getHpMax() * kBossShareOfBigBlow + Skill2Value), true);
            }
        }
    }
    // Every shot goes, the hero's and the pet's too.
    if (map->getBulletArray() != nullptr)
        for (const stage::RefPtr<KXBox>& shot : map->getBulletArray()->snapshot())
            if (shot) shot->remove();
}

void KXActor::showBattleaxCallBack1() {
    playSound(SOUND_SKILL_AXE);
    stage::Sprite* flash = stage::Sprite::createWithSpriteFrameName("eff_h_hg0.png");
    if (flash == nullptr || getParent() == nullptr) return;
    flash->setScale(2);
    flash->setPosition(getUpPos() + stage::Vec2(0, 70));
    getParent()->addChild(flash, 100);
    flash->runAction(
        sequenceOf({packAnimation("change_in"), packAnimation("change_out"),
                    stage::CallFuncN::create([this](stage::Node* node) { showBattleaxCallBack2(node); })}));
}

void KXActor::showBattleaxCallBack2(stage::Node* sprite) {
    const stage::Vec2 at = sprite->getPosition();
    sprite->removeFromParent(true);
    KXEffectLayer* effects = runEffects();
    stage::Sprite* picture = stage::Sprite::create("game/eff_h_ft.png");
    stage::ProgressTimer* blade = picture != nullptr ? stage::ProgressTimer::create(picture) : nullptr;
    if (blade == nullptr || effects == nullptr) return;
    // A bar that grows from the bottom up.
    blade->setType(stage::ProgressTimerType::Bar);
    blade->setMidpoint(stage::Vec2(0.5f, 0));
    blade->setBarChangeRate(stage::Vec2(0, 1));
    blade->setPosition(at);
    blade->setPercentage(0);
    blade->setAnchorPoint(stage::Vec2(0.45f, 0.1f));
    blade->setRotation(-34);
    blade->setScale(0.7f);
    effects->addChild(blade, -1);
    blade->runAction(stage::Sequence::create(
        stage::ProgressTo::create(0.5f, 100),
        stage::CallFuncN::create([this](stage::Node* node) { showBattleaxCallBack3(node); })));
}

void KXActor::showBattleaxCallBack3(stage::Node* blade) {
    auto step = [this](void (KXActor::*callback)(stage::Node*)) {
        return stage::CallFuncN::create([this, callback](stage::Node* node) { (this->*callback)(node); });
    };
    blade->runAction(stage::Sequence::create(
        stage::RotateBy::create(0.08f, -70),
        stage::Spawn::create(stage::RotateBy::create(0.13f, 150), stage::ScaleTo::create(0.13f, 0.9f)),
        stage::Hide::create(), step(&KXActor::showBattleaxCallBack4), stage::DelayTime::create(0.05f),
        stage::Show::create(), stage::RotateTo::create(0.05f, 90), step(&KXActor::showBattleaxCallBack5),
        stage::DelayTime::create(0.4f), stage::FadeOut::create(0.2f), step(&KXActor::showBattleaxCallBack6),
        step(&KXActor::removeSelfCallBack)));
    flyCallBack();
    IsIgnoreGravity = false;
    ActorGravity = kGravity;
    playAnimateByName("skill_2");
    if (KXMapLayer* map = runMap()) map->setIsMapStop(true);
    undimMapAndResume();
}

void KXActor::showBattleaxCallBack4(stage::Node* blade) {
    const float ground = groundUnderBlade(runMap());
    // The blade keeps the ground height for the strike's spark.
    blade->setTag(static_cast<int>(ground));
    blade->setScale(1.2f);
    blade->setAnchorPoint(stage::Vec2(0.4f, -0.5f));
    blade->setPosition(206, ground + 120);
    blade->setRotation(60);
    if (KXEffectLayer* effects = runEffects())
        effects->playAnimateForBombSprite(stage::Vec2(489, 308), BOMB_BATTLEAX_LIGHT);
}

void KXActor::showBattleaxCallBack5(stage::Node* blade) {
    KXMapLayer* map = runMap();
    if (map != nullptr) map->shake(kBigBlowShake);
    if (KXEffectLayer* effects = runEffects())
        effects->playAnimateForBombSprite(stage::Vec2(kBladeLandingX, static_cast<float>(blade->getTag())),
                                          BOMB_BATTLEAX_HIT);
    axeBlow(true);
    IsInBigSkill = false;
    CurrentBigSkill = SKILL_NONE;
    updateState(HERO_RUN, true);
}

void KXActor::showBattleaxCallBack6(stage::Node* /*blade*/) {
    if (KXMapLayer* map = runMap()) map->setIsMapStop(false);
}

void KXActor::removeSelfCallBack(stage::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}

void KXActor::callBackForRemoveBox(stage::Node* node) {
    if (auto* box = dynamic_cast<KXBox*>(node)) box->remove();
}
