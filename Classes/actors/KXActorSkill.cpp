#include "actors/KXActor.h"
#include "actors/SkillId.h"

int KXActor::getSkillByIndex(int slot, int heroIndex) {
    if (heroIndex != 0) return SKILL_NONE;
    if (slot == 0) return SKILL_STAR_HAND;
    if (slot == 1) return SKILL_BATTLEAX;
    return SKILL_NONE;
}

void KXActor::showBigSkill(int /*skill*/) {}

bool KXActor::isTapToShotStarHand() const {
    return IsInBigSkill && CurrentBigSkill == SKILL_STAR_HAND;
}

void KXActor::shotOneHand() {}

void KXActor::shotBulletToSuperModeBoss(const stage::Vec2& target) {
    record.add("shotBulletToSuperModeBoss", {target.x, target.y});
}

void KXActor::showStarHand() {}

void KXActor::updateForShotAllScreen(float /*dt*/) {}

void KXActor::showStarHandCallBack() {}

void KXActor::showNewBattleax() {}

void KXActor::showNewBattleaxCallBack() {}

void KXActor::showNewBattleaxDamage(const char* /*eventName*/) {}

void KXActor::showBattleaxCallBack1() {}

void KXActor::showBattleaxCallBack2(stage::Node* /*sprite*/) {}

void KXActor::showBattleaxCallBack3(stage::Node* /*blade*/) {}

void KXActor::showBattleaxCallBack4(stage::Node* /*blade*/) {}

void KXActor::showBattleaxCallBack5(stage::Node* /*blade*/) {}

void KXActor::showBattleaxCallBack6(stage::Node* /*blade*/) {}

void KXActor::removeSelfCallBack(stage::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}

void KXActor::callBackForRemoveBox(stage::Node* /*node*/) {}
