#include "actors/KXActor.h"

void KXActor::updateExp(int /*amount*/) {}

void KXActor::checkLevelUp(int /*amount*/) {}

void KXActor::updateLevel(int amount) {
    Level += amount;
}

void KXActor::showLevelUp() {}

void KXActor::hideLevelUp() {}

void KXActor::initLevelUp() {}
