#include "actors/KXActor.h"

#include <algorithm>

#include "actors/PlaceholderFrame.h"
#include "app/KXGameSave.h"

namespace {

// The hit points of the normal form: a base and an addition per HP level and hero level.
constexpr int kHpBase = 100;
constexpr int kHpPerLevel = 100;
// Where the hero stands at the start of a run and after a relive.
constexpr stage::Vec2 kStartPosition(100, 240);
// The hero's running line.
constexpr stage::Vec2 kRunPosition(250, 75);
// A transformation lasts Power / 15 seconds.
constexpr float kPowerPerSecond = 15;

}  // namespace

KXActor* KXActor::createActor(int type) {
    return createWithSpriteFrame(placeholderFrame(__FILE__, __func__), type);
}

KXActor* KXActor::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    return createFigureOnFrame<KXActor>(frame, type);
}

bool KXActor::init(stage::SpriteFrame* frame, int type) {
    Type = type;
    if (!initWithSpriteFrame(frame)) return false;
    initValues();
    // Everything the player sees of the hero is drawn by his children.
    setOpacity(0);
    setPosition(kRunPosition);
    schedule(&KXActor::update);
    return true;
}

void KXActor::initValues() {
    const KXGameSave* save = KXGameSave::sharedGameSave();
    Level = save->getDataById(SAVE_LEVEL, false);
    Exp = save->getDataById(SAVE_EXP, false);
    HpMax = kHpBase + kHpPerLevel * (save->getDataById(SAVE_HP_LEVEL, false) + Level);
    Hp = HpMax;
}

void KXActor::update(float /*dt*/) {
    if (ActorState == HERO_DEAD) return;
    if (Hp <= 0) ActorState = HERO_DEAD;
}

void KXActor::reset() {
    record.add("reset");
    setPosition(kStartPosition);
}

void KXActor::relive() {
    record.add("relive");
    Hp = HpMax;
    ActorState = HERO_RUN;
    setPosition(kStartPosition);
}

void KXActor::fly(float seconds, bool force) {
    record.add("fly", {seconds, force ? 1.0 : 0.0});
}

void KXActor::updateHp(int delta) {
    record.add("updateHp", {static_cast<double>(delta)});
    Hp = std::clamp(Hp + delta, 0, HpMax);
}

void KXActor::jump(float height, bool force) {
    record.add("jump", {height, force ? 1.0 : 0.0});
}

void KXActor::attack() {
    record.add("attack");
}

void KXActor::attackXX() {
    record.add("attackXX");
}

void KXActor::attackXXX() {
    record.add("attackXXX");
}

void KXActor::gatherPowerStart() {
    record.add("gatherPowerStart");
    IsGatherPower = true;
}

void KXActor::gatherPowerStop() {
    record.add("gatherPowerStop");
    IsGatherPower = false;
}

void KXActor::shotBulletToSuperModeBoss(const stage::Vec2& target) {
    record.add("shotBulletToSuperModeBoss", {target.x, target.y});
}

bool KXActor::isCanBeControl() const {
    if (ActorState == HERO_FLY || ActorState == HERO_DEAD || IsInBigSkill || Hp < 1) return false;
    if (ActorState != HERO_ATTACK) return true;
    return AttackState != ATTACK_JUMP && AttackState != ATTACK_XX && AttackState != ATTACK_XXX_1 &&
           AttackState != ATTACK_XXX_2;
}

bool KXActor::isInBadState() const {
    return ActorState == HERO_DIZZY || ActorState == HERO_FROZEN;
}

float KXActor::getRemainChangeTimePercent() const {
    if (Power <= 0) return 0;
    return changeTimeLeft * 100 / (Power / kPowerPerSecond);
}
