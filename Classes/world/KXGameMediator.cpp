#include "world/KXGameMediator.h"

#include <new>

KXGameMediator* KXGameMediator::sharedInstance = nullptr;

KXGameMediator* KXGameMediator::sharedMediator() {
    if (sharedInstance != nullptr) return sharedInstance;
    sharedInstance = new (std::nothrow) KXGameMediator();
    if (sharedInstance != nullptr) sharedInstance->init();
    return sharedInstance;
}

void KXGameMediator::purgeSharedMediator() {
    if (sharedInstance == nullptr) return;
    // The registry holds its only reference itself, so this destroys it.
    sharedInstance->release();
    sharedInstance = nullptr;
}

bool KXGameMediator::init() {
    gameScene = nullptr;
    controlLayer = nullptr;
    mapLayer = nullptr;
    effectLayer = nullptr;
    gameHudLayer = nullptr;
    guideLayer = nullptr;
    guideLogic = nullptr;
    gameType = GAME_NORMAL;
    return true;
}
