#include "actors/KXActor.h"

void KXActor::updateState(int state, bool /*force*/) {
    ActorState = state;
}

void KXActor::playAnimateByName(const char* /*movement*/) {}

bool KXActor::isCanBeControl() const {
    if (ActorState == HERO_FLY || ActorState == HERO_DEAD || IsInBigSkill || Hp < 1) return false;
    if (ActorState != HERO_ATTACK) return true;
    return AttackState != ATTACK_JUMP && AttackState != ATTACK_XX && AttackState != ATTACK_XXX_1 &&
           AttackState != ATTACK_XXX_2;
}

void KXActor::updateForGoOnAttack(float /*dt*/) {}

void KXActor::initTipsOnHead() {}

void KXActor::showTipsOnHead(int /*index*/) {}

void KXActor::hideTipsOnHead(int /*index*/) {}

bool KXActor::isTipsShow(int /*index*/) const {
    return false;
}

void KXActor::hideAllTips() {}
