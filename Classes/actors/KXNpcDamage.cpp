// What a hit does to an enemy: the label, the counts, the flinch and knock-back,
// the weak parts breaking off, and the death with its pieces, rewards and gifts.

#include "actors/KXNpc.h"

#include <algorithm>

void KXNpc::beHit(int value, bool) {
    updateHp(value);
}

void KXNpc::updateHp(int value) {
    Hp = std::clamp(Hp + value, 0, HpMax);
}

void KXNpc::superModeBehit() {}

bool KXNpc::beHitWhenInSkill() {
    return false;
}

void KXNpc::beHitBackEffect() {}

void KXNpc::beHitEffect() {}

void KXNpc::showBeHitEffectOnPart(stage::Node*) {}

stage::Rect KXNpc::getWeakRect() {
    return boundingBox();
}

stage::Node* KXNpc::getWeakNode() {
    return this;
}

int KXNpc::getWeakRank() {
    return 0;
}

const char* KXNpc::getWeakRectName(int) {
    return nullptr;
}

const char* KXNpc::getBombPartName(int) {
    return kBombPartListEnd;
}

void KXNpc::SpecialChangeWithPartBomb() {}

void KXNpc::partBombEffect(const char*, float, stage::Node*) {}

void KXNpc::death() {
    deathCallBack();
}

void KXNpc::deathEffect() {}

void KXNpc::deathCallBack() {
    setIsRemove(true);
    unscheduleAllTimers();
}

void KXNpc::bombForCoinAndPower() {}

void KXNpc::throwGiftWithType(int) {}

void KXNpc::throwOneGift(int, const stage::Vec2&) {}
