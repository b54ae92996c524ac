#include "actors/KXActor.h"

void KXActor::setPosition(const stage::Vec2& position) {
    stage::Sprite::setPosition(position);
}

void KXActor::update(float /*dt*/) {
    if (ActorState == HERO_DEAD) return;
    if (Hp <= 0) ActorState = HERO_DEAD;
}

void KXActor::updateGravityEffect(float /*dt*/) {}

void KXActor::updateCollide(float /*dt*/) {}

void KXActor::collideOver(float /*dt*/) {}

void KXActor::updateCollideNpc(float /*dt*/) {}

void KXActor::jump(float height, bool force) {
    record.add("jump", {height, force ? 1.0 : 0.0});
}

stage::Vec2 KXActor::getRightPos() const {
    return getPosition() + stage::Vec2(getContentSize().width / 2, 0);
}

stage::Vec2 KXActor::getUpPos() const {
    return getPosition() + stage::Vec2(0, getContentSize().height / 2);
}

stage::Vec2 KXActor::getBottomPos() const {
    return getPosition() - stage::Vec2(0, getContentSize().height / 2);
}

void KXActor::repairPosYOnRoad() {}

void KXActor::clearBoxBind(stage::Node* /*object*/) {}

bool KXActor::getIsWillLand() const {
    return false;
}

void KXActor::landSpeedChange(float value) {
    LandSpeedChangeValue = value;
}
