// The enemy from frame to frame: the state gate and its movements, the armature's
// events, finding, chasing and striking the hero, a boss keeping its distance,
// gap crossings, and leaving play.

#include <cmath>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "stage/actions/Actions.h"
#include "stage/base/Ref.h"
#include "stage/skeletal/Armature.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

// Where a boss calls in its monsters, right of the screen.
constexpr stage::Vec2 kCalledMonsterPoint = {850, 300};

constexpr float kJumpBackSpeed = 700;
constexpr float kJumpBackSeconds = 0.6f;
constexpr float kJumpBackChance = 0.5f;

// A boss beyond this x comes back slowly; one closer to the hero than his right
// edge is pushed off faster than the road.
constexpr float kBossKeepOffX = 700;
constexpr float kBossComeBackScale = -0.2f;
constexpr float kBossJumpBackExtraScale = 0.3f;
constexpr float kBossTooCloseExtraScale = 1.0f;

constexpr float kRightWaySpeedScale = -0.4f;

constexpr float kGapJumpBase = 800;
constexpr float kGapJumpSpread = 200;
constexpr float kGapCrossSeconds = 0.6f;

constexpr stage::Vec2 kBossHandOffset = {-100, 0};

bool isShootingMonster(int type) {
    return type == NPC_PET1_MOB || type == NPC_PET2_MOB || type == NPC_MONSTER4_MOB ||
           type == NPC_MONSTER5_MOB;
}

// Bosses that hold their place on the screen while they fight.
bool holdsItsPlace(int type) {
    return type == NPC_PET1_KING || type == NPC_PET2_KING || type == NPC_MONSTER4_KING ||
           type == NPC_MONSTER5_KING;
}

// The skills during which the boss crosses the screen by its own moves.
bool crossesByItself(int bossSkillType) {
    return bossSkillType == 1 || bossSkillType == 4 || bossSkillType == 5;
}

}  // namespace

// ----- States ------------------------------------------------------------------------------

void KXNpc::updateState(int state, bool force) {
    if (NpcState == NPC_STATE_DEAD) return;
    // A new hit restarts the flinch.
    if (state == NpcState && !force && state != NPC_STATE_BE_HIT) return;
    // A flinch or a strike runs to its end unless forced.
    if ((NpcState == NPC_STATE_BE_HIT || NpcState == NPC_STATE_ATTACK) && !force) return;
    NpcState = state;
    switch (state) {
        case NPC_STATE_ATTACK:
            playAnimateByName("attack");
            break;
        case NPC_STATE_RUN:
            playAnimateByName("run");
            break;
        case NPC_STATE_STAND:
            playAnimateByName("stand");
            break;
        case NPC_STATE_BE_HIT:
            playAnimateByName("be_hit");
            break;
        case NPC_STATE_DEAD:
            death();
            break;
        default:
            break;
    }
}

void KXNpc::attack() {
    updateState(NPC_STATE_ATTACK, false);
}

void KXNpc::playAnimateByName(const char* name) {
    if (Armature != nullptr && name != nullptr) Armature->getAnimation()->play(name);
}

// ----- Armature events -----------------------------------------------------------------------

void KXNpc::animationEvent(stage::Armature* /*armature*/, stage::MovementEventType movementType,
                           const std::string& movementId) {
    if (movementType == stage::MovementEventType::LoopComplete) {
        if (movementId == "attack") updateState(NPC_STATE_STAND, true);
        return;
    }
    if (movementType != stage::MovementEventType::Complete) return;
    if (movementId == "be_hit") {
        NpcState = NPC_STATE_HIT_OVER;
        updateState(idleState, false);
    } else if (movementId == "attack") {
        updateState(NPC_STATE_STAND, true);
    } else if (movementId == "attack_0") {
        if (NpcType == NPC_BOSS1_KING) showBigSkillCallBack();
    } else if (movementId == "jump") {
        if (NpcType == NPC_BOSS_KING) boss1SkillHitOnTheRoad();
    }
}

void KXNpc::onFrameEvent(stage::Bone* /*bone*/, const std::string& eventName, int /*originFrameIndex*/,
                         int /*currentFrameIndex*/) {
    if (eventName == "fire") {
        meleeHit();
    } else if (eventName == "attack_effect") {
        if (IsBoss && effects() != nullptr)
            effects()->playAnimateForBombSprite(getWorldPos(stage::Vec2()) + kBossHandOffset, BOMB_BOSS_HAND);
    } else if (eventName == "bigskill") {
        showBigSkillCallBackForHit();
    } else if (eventName == "spikes") {
        showSpikesCallBack();
    } else if (eventName == "green_light") {
        boss2ShowSignLight();
    } else if (eventName == "big_ball") {
        boss3ShowBigBall();
    } else if (eventName == "co2_come") {
        boss4ShowGatherCo2CallBack();
    } else if (eventName == "monster2_fly") {
        boss6ShowFlyToLeft();
    } else if (eventName == "purple_skill") {
        playAnimateByName("attack_2");
    } else if (eventName == "m5_ice_come") {
        boss9ShowGatherCo2CallBack();
    } else if (eventName == "m5_attack") {
        showNomalBomb(BOX_DART);
    }
}

void KXNpc::meleeHit() {
    if (!IsBoss && NpcType == NPC_BOSS1_MOB) {
        showHuiLiBullet();
        return;
    }
    // Their attacks are shots of the fight tick.
    if (!IsBoss && isShootingMonster(NpcType)) return;
    if (Enemy == nullptr) return;
    const bool inReach = std::fabs(Enemy->getPositionX() - getPositionX()) <= static_cast<float>(AttackRange);
    if (!inReach || Enemy->getBottomPos().y >= getPositionY()) return;
    Enemy->beHit(-getAttackValue(0), this);
    if (IsBoss && randomUnit() > kJumpBackChance) jumpBack();
}

// ----- Per frame -------------------------------------------------------------------------------

void KXNpc::onEnterTransitionDidFinish() {
    KXBox::onEnterTransitionDidFinish();
    initStreak();
}

void KXNpc::update(float dt) {
    if (Hp == 0) updateState(NPC_STATE_DEAD, true);
    updateForShowAndHide(dt);
    if (IsAutoMove) {
        updateGravityEffect(dt);
        updateCollide(dt);
    }
    updateForStreak(dt);
    if (RunWay == 1) return;
    if (IsInBigSkill) {
        updateForSkill(dt);
        return;
    }
    updateForEnemy(dt);
    updateForAttack(dt);
    speedUp();
}

void KXNpc::updateForEnemy(float /*dt*/) {
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (actor == nullptr) return;
    // Once the hero has run past, the enemy keeps him whatever the distance.
    if (actor->getPositionX() >= getPositionX()) return;
    Enemy = actor->getPosition().distance(getPosition()) <= SearchRange ? actor : nullptr;
}

void KXNpc::updateForAttack(float dt) {
    if (!IsAutoAttack || Enemy == nullptr || NpcState == NPC_STATE_ATTACK) return;
    if (Enemy->getPosition().distance(getPosition()) > static_cast<float>(AttackRange)) return;
    // Only a fresh enemy strikes at once; later strikes wait a full AttackSpeed,
    // so the timer restarts just above 0.
    if (attackTimer == 0) updateState(NPC_STATE_ATTACK, false);
    attackTimer += dt;
    if (attackTimer >= AttackSpeed) {
        attackTimer = 0.01f;
        updateState(NPC_STATE_ATTACK, false);
    }
}

void KXNpc::speedUp() {
    if (!IsAutoAttack) return;
    if (Enemy == nullptr) {
        setSpeedScale(0);
        updateState(NPC_STATE_STAND, false);
        return;
    }
    if (!IsBoss) {
        setSpeedScale(npcStatRow(NpcType).chaseSpeedScale);
        const bool standsToFight = NpcType == NPC_BOSS1_MOB || NpcType == NPC_MONSTER1_MOB;
        updateState(standsToFight ? NPC_STATE_STAND : NPC_STATE_RUN, false);
        return;
    }
    updateState(idleState, false);
    if (!shouldBeMoveWithMap()) return;
    KXMapLayer* level = map();
    const float g = level != nullptr ? level->getMoveGapScaleWithHeroState() : 0;
    if (IsInBack) setSpeedScale(-g - kBossJumpBackExtraScale);
    if (getPositionX() > kBossKeepOffX) {
        IsInBack = false;
        stopAllActions();
        setSpeedScale(kBossComeBackScale);
    } else if (getLeftPos().x < Enemy->getRightPos().x) {
        IsInBack = false;
        stopAllActions();
        setSpeedScale(-g - kBossTooCloseExtraScale);
    }
}

void KXNpc::jumpBack() {
    if (getActionByTag(kJumpBackActionTag) != nullptr) return;
    jump(kJumpBackSpeed, true);
    IsInBack = true;
    stage::Action* back = stage::Sequence::create(stage::DelayTime::create(kJumpBackSeconds),
                                                  stage::CallFunc::create([this] { jumpBackCallBack(); }));
    back->setTag(kJumpBackActionTag);
    runAction(back);
}

void KXNpc::jumpBackCallBack() {
    IsInBack = false;
    setSpeedScale(0);
}

void KXNpc::changeToRightWay() {
    setSpeedScale(kRightWaySpeedScale);
    RunWay = 1;
    changeFaceTo();
}

void KXNpc::showEnemy(int type) {
    if (KXMapLayer* level = map()) level->addNpc(kCalledMonsterPoint, type);
}

// ----- The map's questions -----------------------------------------------------------------------

bool KXNpc::shouldBeMoveWithMap() {
    if (!IsAutoMove) return false;
    if (Enemy == nullptr || !IsBoss) return true;
    if (IsInBigSkillMode) return false;
    if (IsInBigSkill && crossesByItself(BossSkillType)) return false;
    return !holdsItsPlace(NpcType);
}

bool KXNpc::shouldBeRecycle() {
    // A boss that scrolls off stays in play until its death marks it removed.
    if (IsBoss) return getIsRemove();
    return KXBox::shouldBeRecycle();
}

bool KXNpc::collideWithRoadGap(KXBox* gap) {
    if (gap == nullptr || getActionByTag(kGapCrossActionTag) != nullptr) return false;
    const float direction = RunWay == 1 ? 1.0f : -1.0f;
    jump(kGapJumpBase + kGapJumpSpread * static_cast<float>(randomUnit()), true);
    stage::Action* cross =
        stage::MoveBy::create(kGapCrossSeconds, stage::Vec2(direction * gap->boundingBox().width(), 0));
    cross->setTag(kGapCrossActionTag);
    runAction(cross);
    return true;
}

void KXNpc::noParent() {
    // The removal may drop the last reference but the map's; hold one to the end.
    stage::RefPtr<KXNpc> keep(this);
    KXBox::noParent();
    removeFromParent(true);
    setIsRemove(true);
    deathCallBack();
}
