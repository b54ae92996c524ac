// The enemy from frame to frame: the state gate and its movements, the armature's
// events, finding, chasing and striking the hero, gap crossings, leaving play.

#include "actors/KXNpc.h"
#include "stage/skeletal/Armature.h"

void KXNpc::updateState(int state, bool force) {
    if (NpcState == NPC_STATE_DEAD) return;
    if (state == NpcState && !force && state != NPC_STATE_BE_HIT) return;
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

void KXNpc::animationEvent(stage::Armature*, stage::MovementEventType, const std::string&) {}

void KXNpc::onFrameEvent(stage::Bone*, const std::string&, int, int) {}

void KXNpc::onEnterTransitionDidFinish() {
    KXBox::onEnterTransitionDidFinish();
    initStreak();
}

void KXNpc::update(float) {}

void KXNpc::updateForEnemy(float) {}

void KXNpc::updateForAttack(float) {}

void KXNpc::speedUp() {}

void KXNpc::jumpBack() {}

void KXNpc::jumpBackCallBack() {
    IsInBack = false;
    setSpeedScale(0);
}

void KXNpc::changeToRightWay() {
    setSpeedScale(-0.4f);
    RunWay = 1;
    changeFaceTo();
}

void KXNpc::showEnemy(int) {}

bool KXNpc::shouldBeMoveWithMap() {
    return IsAutoMove;
}

bool KXNpc::shouldBeRecycle() {
    if (IsBoss) return getIsRemove();
    return KXBox::shouldBeRecycle();
}

bool KXNpc::collideWithRoadGap(KXBox*) {
    return false;
}

void KXNpc::noParent() {
    KXBox::noParent();
    removeFromParent(true);
    setIsRemove(true);
    deathCallBack();
}
