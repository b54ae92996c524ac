#include "actors/KXActor.h"

#include <algorithm>

namespace {

// Where the hero stands at the start of a run and after a relive.
constexpr stage::Vec2 kStartPosition(100, 240);

}  // namespace

void KXActor::beHit(int /*delta*/, KXBox* /*source*/) {}

void KXActor::updateHp(int delta) {
    record.add("updateHp", {static_cast<double>(delta)});
    Hp = std::clamp(Hp + delta, 0, HpMax);
}

bool KXActor::getIsProtected() const {
    return IsInProtected;
}

void KXActor::protectTime(float seconds) {
    IsInProtected = true;
    protectTimer = seconds;
}

void KXActor::updateForProtect(float /*dt*/) {}

void KXActor::showDefense() {
    IsWithDefense = true;
}

void KXActor::hideDefense() {
    IsWithDefense = false;
}

void KXActor::updateDefense() {}

void KXActor::showBeHitEffect(KXBox* /*source*/) {}

void KXActor::showBeHitEffectCallBack() {}

void KXActor::dizzy() {}

void KXActor::dizzyCancle() {}

void KXActor::freeze() {}

void KXActor::freezeCancle() {}

void KXActor::cancleBadEffect() {}

void KXActor::updateForBadEffect(float /*dt*/) {}

bool KXActor::isInBadState() const {
    return ActorState == HERO_DIZZY || ActorState == HERO_FROZEN;
}

void KXActor::initForBadEffect() {}

bool KXActor::collideBossEffect(KXNpc* /*enemy*/) {
    return false;
}

void KXActor::death() {}

void KXActor::deathCallBack() {}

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

void KXActor::completePendingReturn() {}
