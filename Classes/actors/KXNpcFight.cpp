// The enemy's fight tick and its shots: the per-kind decisions once a second, the
// type-9 boss's big skill and spikes, and the aimed shots.

#include "actors/KXNpc.h"

void KXNpc::updateForFightLogic(float) {}

void KXNpc::updateForSkill(float) {}

void KXNpc::showBigSkill() {}

void KXNpc::showBigSkillCallBack() {}

void KXNpc::showBigSkillCallBackForHit() {}

void KXNpc::showSpikes() {}

void KXNpc::showSpikesCallBack() {}

void KXNpc::showHuiLiBullet() {}

void KXNpc::showGreenLight() {}

void KXNpc::showNomalBomb(int) {}

void KXNpc::showNomaBombCallBack(stage::Node*) {}
