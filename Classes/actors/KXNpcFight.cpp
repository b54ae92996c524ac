// The enemy's fight tick and its shots: the per-kind decisions once a second, the
// type-9 boss's big skill and spikes on foot, and the aimed shots. Every decision
// draws its random value only when the step before it is reached.

#include <algorithm>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "app/KXGameSound.h"
#include "app/SoundId.h"
#include "stage/actions/Actions.h"
#include "stage/skeletal/Armature.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

// The window's height in the design space: the flying kinds bob between shares of it.
constexpr float kWindowHeight = 480;

// Fell into a gap: put back in the sky.
constexpr float kFellBelowY = -400;
constexpr stage::Vec2 kBackFromGapPoint = {650, 250};

// A boss starts a skill only after this many seconds of the fight tick, at most
// with chance 1 − this floor per tick.
constexpr float kSkillWaitSeconds = 4;
constexpr float kSkillChanceFloor = 0.3f;

// This is a floor for the draw, not a chance: the effect shows when the draw lands above it, so
// 0.6 gives about 40% of ticks.
constexpr float kWarnedPlaneChance = 0.6f;
constexpr float kWarnedPlaneRise = 150;
// Compared with `<`, so unlike the floors above this is the chance itself.
constexpr float kHelperChance = 0.5f;

// The type-9 boss's ground attacks.
constexpr float kBigSkillX = 730;
// Serves both as the place where the blast is shown and as the centre from which the hero's
// distance is measured.
constexpr stage::Vec2 kBigSkillImpact = {264, 75};
constexpr float kBigSkillHighestHero = 100;
constexpr int kBigSkillDamageBase = 2000;
constexpr int kBigSkillDamageSpread = 3000;
constexpr int kSpikesDamageBase = 100;
constexpr int kSpikesDamageSpread = 1000;

constexpr stage::Vec2 kHuiLiOffset = {-80, 0};
constexpr stage::Vec2 kGreenLightOffset = {-50, 0};
constexpr int kGreenLightDamageBase = 300;
constexpr int kGreenLightDamageSpread = 200;
constexpr float kGreenLightScale = 0.6f;
constexpr float kGreenLightDrop = 40;

// An aimed shot passes through the hero's point and flies on four times as far.
constexpr float kAimedShotSpeed = 750;
constexpr unsigned kAimedShotLegs = 5;
constexpr int kAimedShotActionTag = 0;

}  // namespace

// ----- The fight tick --------------------------------------------------------------------------

void KXNpc::updateForFightLogic(float dt) {
    // The fall rescue comes before the Enemy test, so an enemy with no hero in range is still put
    // back. skillTimer grows only while there is an Enemy. A boss goes on calling for help during
    // a big skill, but its per-kind step waits until the skill is over.
    if (!IsAutoAttack) return;
    if (getPositionY() < kFellBelowY) {
        setSpeed(0);
        setPosition(kBackFromGapPoint);
    }
    if (Enemy == nullptr) return;
    skillTimer += dt;
    if (IsBoss) callForHelp();
    if (IsInBigSkill) return;
    fightStepOfType();
}

// With a quarter of its health left, a boss calls a monster in about 0.75 × 0.5 = 37.5% of ticks;
// at full health the first draw practically never passes. The call passes NpcType - 1, so the type
// numbering must keep a boss's monster directly below it.
void KXNpc::callForHelp() {
    if (randomUnit() > kWarnedPlaneChance) {
        const float rise = kWarnedPlaneRise * static_cast<float>(randomUnit());
        if (KXMapLayer* level = map()) level->showSpecialHit(getPosition() + stage::Vec2(0, rise));
    }
    // The more it is hurt, the more often a boss calls in its family's monster.
    if (randomUnit() > healthShare() && randomUnit() < kHelperChance) showEnemy(NpcType - 1);
}

// The casts keep the division from truncating to 0. A zero HpMax counts as no health left, which
// gives tryBossSkill its highest chance.
float KXNpc::healthShare() const {
    return HpMax > 0 ? static_cast<float>(Hp) / static_cast<float>(HpMax) : 0;
}

// Passes with chance 1 − p: drawAbove(0.3f) succeeds in about 70% of ticks, drawAbove(0.8f) in
// about 20%.
bool KXNpc::drawAbove(float p) {
    return randomUnit() > p;
}

// No random value is drawn until the wait is over. At 80% health the skill then starts in about
// 20% of ticks; at 10% health the floor of 0.3 takes over and holds the chance at about 70%.
void KXNpc::tryBossSkill(void (KXNpc::*start)()) {
    if (skillTimer <= kSkillWaitSeconds) return;
    if (randomUnit() > std::max(healthShare(), kSkillChanceFloor)) (this->*start)();
}

// A stronger push below `low` and a weaker one above it keep the flyer bobbing. The ceiling test
// must come last, so that its jump of 0 follows the push just given.
void KXNpc::hover(float low, float lowJump, float highJump, float top) {
    jump(getWorldPositionY() < low ? lowJump : highJump, true);
    if (getWorldPositionY() > top) jump(0, true);
}

void KXNpc::fightStepOfType() {
    constexpr float H = kWindowHeight;
    switch (NpcType) {
        case NPC_BOSS_KING:
            tryBossSkill(&KXNpc::boss1SkillStart);
            if (drawAbove(0.3f)) jump(300, true);
            break;
        case NPC_MONSTER3_KING:
            tryBossSkill(&KXNpc::boss2SkillStart);
            if (drawAbove(0.3f)) jump(200, true);
            break;
        case NPC_PET1_MOB:
            showGravityBomb(BOX_LIGHT_BALL);
            // With the height of 480 the pushes change over at 240 and the ceiling lies at 384.
            hover(0.5f * H, 250, 150, 0.8f * H);
            break;
        case NPC_PET1_KING:
            if (drawAbove(0.6f)) goOn(200, 1.0f);
            if (drawAbove(0.5f)) showNomalBomb(BOX_LIGHT_BALL);
            tryBossSkill(&KXNpc::boss3SkillStart);
            hover(0.5f * H, 300, 150, 0.8f * H);
            break;
        case NPC_PET2_MOB:
            showGravityCollideBomb(BOX_PINK_BALL, 0.5f, 0.3f);
            hover(0.5f * H, 300, 150, 0.8f * H);
            break;
        case NPC_PET2_KING:
            if (drawAbove(0.6f)) goOn(200, 1.0f);
            if (drawAbove(0.6f)) showGravityCollideBomb(BOX_PINK_BALL, 0.8f, 0.3f);
            tryBossSkill(&KXNpc::boss4SkillStart);
            hover(0.5f * H, 300, 150, 0.8f * H);
            break;
        case NPC_BOSS1_MOB:
            // Acts only while its gravity is below the road's. Its shots do not come from this
            // tick but from the "fire" frame event, through meleeHit.
            if (getGravity() < kRoadGravity) hover(150, 250, 150, 400);
            break;
        case NPC_BOSS1_KING:
            if (getGravity() < kRoadGravity)
                flyingKingStep();
            else
                kingOnFootStep();
            break;
        case NPC_MONSTER1_KING:
            if (drawAbove(0.8f)) goOn(100, 3.0f);
            tryBossSkill(&KXNpc::boss5SkillStart);
            if (drawAbove(0.5f)) jump(300, true);
            break;
        case NPC_MONSTER2_KING:
            if (drawAbove(0.8f)) goOn(150, 1.0f);
            tryBossSkill(&KXNpc::boss6SkillStart);
            if (drawAbove(0.3f)) jump(200, false);
            break;
        case NPC_MONSTER4_MOB:
            if (drawAbove(0.4f)) throwFlower(0.9f, 0.5f, stage::Vec2(20, -30));
            hover(0.5f * H, 250, 150, 0.8f * H);
            break;
        case NPC_MONSTER4_KING:
            if (drawAbove(0.6f)) goOn(200, 1.0f);
            if (drawAbove(0.5f)) throwFlower(1.2f, 0.3f, stage::Vec2(30, -50));
            tryBossSkill(&KXNpc::boss8SkillStart);
            hover(0.5f * H, 300, 150, 0.8f * H);
            break;
        case NPC_MONSTER5_MOB:
            // Its "attack" carries the dart ("m5_attack").
            if (drawAbove(0.4f)) playAnimateByName("attack");
            hover(0.5f * H, 300, 150, 0.8f * H);
            break;
        case NPC_MONSTER5_KING:
            if (drawAbove(0.6f)) goOn(200, 1.0f);
            // Playing the movement by name leaves NpcState as it is; when the movement completes,
            // animationEvent forces the stand state.
            if (drawAbove(0.6f)) playAnimateByName("attack");
            tryBossSkill(&KXNpc::boss9SkillStart);
            hover(0.5f * H, 300, 150, 0.8f * H);
            break;
        default:
            break;
    }
}

// The draws are independent, so one tick can move the king, drop a bomb and call a monster
// together.
void KXNpc::flyingKingStep() {
    hover(0.4f * kWindowHeight, 200, 100, 400);
    if (drawAbove(0.3f)) goOn(350, 1.0f);
    if (drawAbove(0.8f)) showRotateBomb(BOX_ROTATE_BOMB);
    if (drawAbove(0.7f)) showEnemy(NPC_BOSS1_MOB);
}

// The spikes are drawn for only when the big skill is not chosen: about 20% of ticks start the big
// skill, 0.8 × 0.2 = 16% the spikes, and the rest neither.
void KXNpc::kingOnFootStep() {
    if (IsInBigSkillMode) return;
    if (drawAbove(0.3f)) goOn(300, 1.0f);
    if (drawAbove(0.8f))
        showBigSkill();
    else if (drawAbove(0.8f))
        showSpikes();
}

// The shot leaves at once rather than on a frame of the animation. The offset is added to the
// place the shot was given when created.
void KXNpc::throwFlower(float scale, float speedScale, const stage::Vec2& offset) {
    playAnimateByName("attack");
    if (KXBox* shot = showGravityCollideBomb(BOX_FLOWER_BOMB, scale, speedScale))
        shot->setPosition(shot->getPosition() + offset);
}

void KXNpc::updateForSkill(float /*dt*/) {
    // update() skips updateForEnemy during a big skill, so Enemy is still the hero held when the
    // skill began.
    if (!IsAutoAttack || !IsBoss || !IsInBigSkill || Enemy == nullptr) return;
    if (Enemy->isCanBeControl()) return;
    // The type-9 boss's ground attacks are not skills of this kind: they run to their end.
    if (NpcType == NPC_BOSS1_KING) return;
    bossSkillEnd();
}

// ----- The type-9 boss on foot ---------------------------------------------------------------------

void KXNpc::showBigSkill() {
    setPositionX(kBigSkillX);
    stopAllActions();
    IsInBigSkillMode = true;
    // Set directly because updateState would play "attack" instead of "attack_0". From here the
    // animation drives the attack: its "bigskill" frame event lands the blow, and its completion
    // calls showBigSkillCallBack.
    NpcState = NPC_STATE_ATTACK;
    playAnimateByName("attack_0");
}

void KXNpc::showBigSkillCallBack() {
    IsInBigSkillMode = false;
    // Must be forced, since updateState refuses to leave the attack state otherwise.
    updateState(idleState, true);
}

void KXNpc::showBigSkillCallBackForHit() {
    if (effects() != nullptr) effects()->playAnimateForBombSprite(kBigSkillImpact, BOMB_UP);
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (actor == nullptr) return;
    // The hero's hit handling reads where the blow came from: the boss stands in
    // the hero's place while he is struck.
    const stage::Vec2 noted = getPosition();
    setPosition(actor->getPosition());
    // Reach is measured from the fixed impact point, not from the boss, so moving him beforehand
    // does not alter the result. A hero higher than 100 escapes even when he is within
    // AttackRange.
    const bool struck = actor->getPosition().distance(kBigSkillImpact) < static_cast<float>(AttackRange) &&
                        actor->getPositionY() <= kBigSkillHighestHero;
    if (struck) {
        const int v = drawDamage(kBigSkillDamageBase, kBigSkillDamageSpread);
        actor->beHit(-getAttackValue(v), this);
    }
    // Restored on a miss as well, or the boss would stay where the hero is.
    setPosition(noted);
}

void KXNpc::showSpikes() {
    NpcState = NPC_STATE_ATTACK;
    // animationEvent has no branch for "attack_1"; the "spikes" frame event both strikes and
    // returns the king to idle, so the animation must carry it.
    playAnimateByName("attack_1");
}

void KXNpc::showSpikesCallBack() {
    // Comes before the hero is looked up, so the king leaves the attack state even when there is
    // no hero.
    updateState(idleState, true);
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (actor == nullptr) return;
    if (effects() != nullptr)
        effects()->playAnimateForBombSprite(stage::Vec2(actor->getPositionX(), kLowestRoadY), BOMB_SPIKES_UP);
    const stage::Vec2 noted = getPosition();
    setPosition(actor->getPosition());
    // The spikes rise under the hero wherever he is, so only height saves him: his feet must be at
    // kLowestRoadReach or above.
    if (actor->getBottomPos().y < kLowestRoadReach) {
        const int v = drawDamage(kSpikesDamageBase, kSpikesDamageSpread);
        actor->beHit(-getAttackValue(v), this);
    }
    setPosition(noted);
}

// ----- Shots ----------------------------------------------------------------------------------------

void KXNpc::takeArmatureBlend(KXBox* shot) const {
    if (Armature != nullptr) shot->setBlendFunc(Armature->getBlendFunc());
}

// Null when the enemy has no map, so callers must test the result before using the shot.
KXBox* KXNpc::addShot(int boxType, const stage::Vec2& at) {
    KXMapLayer* level = map();
    return level != nullptr ? level->addBullet(boxType, at) : nullptr;
}

void KXNpc::showHuiLiBullet() {
    KXGameSound::sharedEngine()->playEffectById(SOUND_ICE_BOLT, false, false);
    KXBox* shot = addShot(BOX_HUILI_BULLET, getPosition() + kHuiLiOffset);
    if (shot == nullptr) return;
    shot->setAttackValue(getAttackValue(0));
    shot->showSelfEffect(0);
    shot->setIsCanBeHitBack(false);
    takeArmatureBlend(shot);
}

void KXNpc::showGreenLight() {
    KXBox* shot = addShot(BOX_GREEN_LIGHT, getPosition() + kGreenLightOffset);
    if (shot == nullptr) return;
    // Drawn after the null test, so a light that was not created uses up no random value.
    const int v = drawDamage(kGreenLightDamageBase, kGreenLightDamageSpread);
    shot->setAttackValue(getAttackValue(v));
    shot->showSelfEffect(0);
    shot->setIsCanBeDestroyed(false);
    shot->setIsCanBeHitBack(false);
    shot->setScale(kGreenLightScale);
    shot->setPositionY(shot->getPositionY() - kGreenLightDrop);
    takeArmatureBlend(shot);
    // The hero's hit handling makes the light's boss blink; the level clears the
    // binding when the boss leaves play.
    shot->setAimNode(this);
}

void KXNpc::showNomalBomb(int boxType) {
    if (Enemy == nullptr) return;
    KXBox* shot = addShot(boxType, getPosition());
    if (shot == nullptr) return;
    // It flies in world space, not with the scroll.
    shot->setSpeedScale(0);
    shot->setMoveWithMap(false);
    shot->showSelfEffect(0);
    shot->setAttackValue(getAttackValue(0));

    const stage::Vec2 from = shot->getWorldPos(stage::Vec2());
    const stage::Node* heroParent = Enemy->getParent();
    const stage::Vec2 bottom = Enemy->getBottomPos();
    // The hero's feet are taken into world space to match `from`; subtracting points from
    // different spaces would spoil the aim.
    const stage::Vec2 to = heroParent != nullptr ? heroParent->convertToWorldSpace(bottom) : bottom;
    // From (600, 300) to feet at (300, 75) the leg is (-300, -225), 375 long: 0.5 seconds per leg
    // and 2.5 seconds for all five.
    const stage::Vec2 leg = to - from;
    stage::Action* flight = stage::Sequence::create(
        stage::Repeat::create(stage::MoveBy::create(leg.length() / kAimedShotSpeed, leg), kAimedShotLegs),
        stage::CallFuncN::create(&KXNpc::showNomaBombCallBack));
    flight->setTag(kAimedShotActionTag);
    shot->runAction(flight);
    // The angle is taken from the hero back to the shot, so a shot flying straight left keeps
    // rotation 0.
    shot->setRotation(-(from - to).angleDegrees());
}

// Works only on the node handed to it, so ending the flight needs nothing from the enemy that
// fired.
void KXNpc::showNomaBombCallBack(stage::Node* shot) {
    if (auto* box = dynamic_cast<KXBox*>(shot)) box->remove();
}
