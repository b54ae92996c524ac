// The hero's attacks: the combo on the attack button, the air attack, the dash
// attack paid with hit points, the transformed hero's two-part special attack,
// the rectangle and damage of each, the per-frame hits on road objects and
// enemies, the armature's frame events, and enemy shots met while attacking.

#include <cstdio>
#include <string>

#include "actors/HeroAttackTable.h"
#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/SkillId.h"
#include "stage/actions/Actions.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXMapLayer.h"
#include "world/ZQComboLayer.h"

namespace {

// The dash attack costs this share of HpMax and needs more hit points than that.
constexpr float kDashCostShare = 0.05f;
constexpr float kShotCostShare = 0.05f;
// Above and right of the hero's top point: where a struck object's damage shows.
constexpr stage::Vec2 kDamageLabelOffset(50, 50);
constexpr float kSparkBeyondHero = 20;
constexpr float kStruckBackSpeedScale = 1.6f;
constexpr float kStruckBackLift = 300;
constexpr float kStruckBackSpin = 720;
constexpr float kStruckBackSpinSeconds = 1.5f;
// The flight of an aimed enemy shot runs under this tag.
constexpr int kAimedShotFlightTag = 0;
constexpr float kSmallAxeShake = 0.1f;

// Where the hit animation of this frame's hits plays: the far edge of the blow,
// or just beyond the hero when the blow does not reach past him.
stage::Vec2 sparkPoint(const stage::Rect& hero, const stage::Rect& blow) {
    const float x = blow.getMaxX() >= hero.getMaxX() ? blow.getMaxX() : hero.getMaxX() + kSparkBeyondHero;
    return stage::Vec2(x, (blow.getMinY() + blow.getMaxY()) / 2);
}

// "-%d" of ten times the damage plus a random digit: 12 shows -120 to -129.
std::string damageText(int damage, double draw) {
    char text[32];
    std::snprintf(text, sizeof text, "-%d", damage * 10 + static_cast<int>(draw * 10));
    return text;
}

void countComboHit(KXControlLayer* control) {
    if (control != nullptr && control->getComboLayer() != nullptr) control->getComboLayer()->showCombo(1);
}

}  // namespace

void KXActor::attack() {
    if (ActorState == HERO_JUMP) {
        doAttack(IsSuperMan ? ATTACK_JUMP : ATTACK_2);
        // No more jumps until he lands.
        jumpCount = MaxJumpTimes;
        return;
    }
    // A tap while the step still plays is lost; only the first step starts at once.
    switch (AttackState) {
        case ATTACK_NONE:
            doAttack(ATTACK_1);
            break;
        case ATTACK_1:
            if (!getIsAttack()) doAttack(ATTACK_2);
            break;
        case ATTACK_2:
            if (!getIsAttack()) doAttack(AttackNormalLevel >= 5 ? ATTACK_3 : ATTACK_1);
            break;
        case ATTACK_3:
            if (!getIsAttack()) doAttack(AttackNormalLevel >= 10 ? ATTACK_4 : ATTACK_1);
            break;
        default:
            // After the fourth step the button waits for the combo to close.
            break;
    }
}

void KXActor::attackXX() {
    // The touch layer asks isCanBeControl and isInBadState before this, so the
    // cost is paid before the gate is asked.
    const int cost = static_cast<int>(static_cast<float>(HpMax) * kDashCostShare);
    if (Hp <= cost) return;
    Hp -= cost;
    doAttack(ATTACK_XX);
}

void KXActor::attackXXX() {
    if (!IsSuperMan) return;
    gatherPowerStop();
    doAttack(ATTACK_XXX_1);
}

void KXActor::doAttack(int attackState) {
    // Stored even when the gate refuses the attack.
    AttackState = attackState;
    updateState(HERO_ATTACK, true);
}

void KXActor::selectAttack() {
    const HeroAttack& step = heroAttack(AttackState);
    if (step.movement == nullptr) return;
    playAnimateByName(step.movement);
    if (AttackState == ATTACK_XX) {
        runAction(stage::MoveTo::create(kAttackForwardSeconds, stage::Vec2(kDashAttackX, getPositionY())));
        hideAllTips();
    } else if (step.forward != 0) {
        runAction(stage::MoveBy::create(kAttackForwardSeconds, stage::Vec2(step.forward, 0)));
    }
    const int sound = IsSuperMan ? step.transformedSound : step.normalSound;
    if (sound != 0) playSound(sound);
}

bool KXActor::getIsAttack() const {
    return ActorState == HERO_ATTACK;
}

int KXActor::getRealAttackValue() const {
    if (!getIsAttack()) return AttackValue1;
    switch (AttackState) {
        case ATTACK_2:
            return AttackValue2;
        case ATTACK_3:
            return AttackValue3;
        case ATTACK_4:
            return AttackValue4;
        case ATTACK_JUMP:
            return AttackValueX;
        case ATTACK_XX:
            return AttackValueXX;
        case ATTACK_XXX_1:
        case ATTACK_XXX_2:
            return AttackValueXXX;
        default:
            return AttackValue1;
    }
}

stage::Rect KXActor::getAttackRect() const {
    const HeroAttack& step = heroAttack(AttackState);
    if (step.area == ATTACK_AREA_NONE) return stage::Rect(0, 0, 0, 0);
    const stage::Rect hero = boundingBox();
    if (step.area == ATTACK_AREA_COLLISION) return hero;
    return stage::Rect(hero.getMinX() + step.x, hero.getMinY() + step.y, step.width, step.height);
}

void KXActor::updateCollideAttack(float /*dt*/) {
    if (CurrentBigSkill == SKILL_BATTLEAX || !getIsAttack() || AttackedArray == nullptr) return;
    const stage::Rect blow = getAttackRect();
    const stage::Vec2 spark = sparkPoint(boundingBox(), blow);
    strikeRoadObjects(blow, spark);
    strikeEnemies(blow, spark);
}

void KXActor::playHitSpark(const stage::Vec2& at) {
    if (KXEffectLayer* effects = runEffects()) effects->playAnimateForBombSprite(at, BOMB_ATTACK);
    playSound(SOUND_HIT);
}

void KXActor::strikeRoadObjects(const stage::Rect& blow, const stage::Vec2& spark) {
    KXMapLayer* map = runMap();
    if (map == nullptr || map->getBoxArray() == nullptr) return;
    // Walked live: breaking a box only marks it removed, and nothing here adds one.
    for (KXBox* box : *map->getBoxArray()) {
        if (box == nullptr) break;
        // A negative Hp is an object no attack breaks.
        if (box->getHp() < 0 || box->getIsRemove() || AttackedArray->contains(box)) continue;
        if (!box->boundingBox().intersectsRect(blow)) continue;
        AttackedArray->append(box);
        const int damage = getRealAttackValue();
        box->setHp(box->getHp() - damage);
        countComboHit(runControl());
        if (KXEffectLayer* effects = runEffects())
            effects->showLabelBMFont(LABEL_NPC_DAMAGE, box->getWorldPos(getUpPos() + kDamageLabelOffset),
                                     damageText(damage, randomUnit()).c_str());
        playHitSpark(spark);
        if (box->getHp() > 0) continue;
        box->showBombEffect(stage::Vec2());
        box->remove();
    }
}

void KXActor::strikeEnemies(const stage::Rect& blow, const stage::Vec2& spark) {
    KXMapLayer* map = runMap();
    if (map == nullptr || map->getNpcArray() == nullptr) return;
    // A copy: an enemy's hit reaches the super-mode boss, which can change the list.
    for (const stage::RefPtr<KXNpc>& held : map->getNpcArray()->snapshot()) {
        KXNpc* npc = held.get();
        if (npc == nullptr) break;
        if (AttackedArray->contains(npc) || !npc->getWeakRect().intersectsRect(blow)) continue;
        // The enemy counts the combo, shows its damage and adds the score itself.
        npc->beHit(-getRealAttackValue(), true);
        AttackedArray->append(npc);
        playHitSpark(spark);
    }
}

void KXActor::onFrameEvent(stage::Bone* /*bone*/, const std::string& eventName, int /*originFrame*/,
                           int /*currentFrame*/) {
    if (eventName == "attack_X_2") {
        doAttack(ATTACK_XXX_2);
    } else if (eventName == "battleax_1") {
        showBattleaxCallBack1();
    } else if (eventName == "battleax_big_fire" || eventName == "battleax_fire") {
        showNewBattleaxDamage(eventName.c_str());
        if (KXMapLayer* map = runMap())
            map->shake(eventName == "battleax_big_fire" ? kBigBlowShake : kSmallAxeShake);
    }
}

bool KXActor::collideWithBullet(KXBox* shot) {
    if (!getIsAttack() || !shot->getIsCanBeHitBack()) {
        // beHit ignores it while he is protected and spends a shield first.
        beHit(static_cast<int>(-static_cast<float>(HpMax) * kShotCostShare), shot);
        return true;
    }
    strikeShotBack(shot);
    return false;
}

void KXActor::strikeShotBack(KXBox* shot) {
    const stage::Rect blow = getAttackRect();
    // Thrown away from the centre of the blow.
    const float sx = blow.getMidX() > shot->getPositionX() ? 1.0f : -1.0f;
    const float sy = blow.getMidY() > shot->getPositionY() ? -1.0f : 1.0f;
    // From now on it belongs to the hero's side and hurts what it meets.
    shot->setAttackAim(0);
    shot->setAttackValue(getRealAttackValue());
    shot->stopActionByTag(kAimedShotFlightTag);
    shot->runAction(stage::RotateBy::create(kStruckBackSpinSeconds, kStruckBackSpin));
    shot->setIsIgnoreGravity(false);
    shot->setSpeedScale(sx * kStruckBackSpeedScale);
    shot->setSpeed(sy * (static_cast<float>(randomUnit()) * kStruckBackLift + Speed));
    shot->showBeHitEffect();
    playHitSpark(sparkPoint(boundingBox(), blow));
}
