#include "actors/KXActor.h"

void KXActor::attack() {
    record.add("attack");
}

void KXActor::attackXX() {
    record.add("attackXX");
}

void KXActor::attackXXX() {
    record.add("attackXXX");
}

void KXActor::doAttack(int attackState) {
    AttackState = attackState;
}

void KXActor::selectAttack() {}

bool KXActor::getIsAttack() const {
    return ActorState == HERO_ATTACK;
}

int KXActor::getRealAttackValue() const {
    return AttackValue1;
}

stage::Rect KXActor::getAttackRect() const {
    return stage::Rect(0, 0, 0, 0);
}

void KXActor::updateCollideAttack(float /*dt*/) {}

void KXActor::onFrameEvent(stage::Bone* /*bone*/, const std::string& /*eventName*/, int /*originFrame*/,
                           int /*currentFrame*/) {}

bool KXActor::collideWithBullet(KXBox* /*shot*/) {
    return true;
}
