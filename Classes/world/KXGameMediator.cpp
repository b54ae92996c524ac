#include "world/KXGameMediator.h"

#include "stage/base/LazySingleton.h"

KXGameMediator* KXGameMediator::sharedMediator() {
    return &stage::LazySingleton<KXGameMediator>::get();
}

void KXGameMediator::purgeSharedMediator() {
    // The form holds the registry's only reference, so this destroys it.
    stage::LazySingleton<KXGameMediator>::destroy();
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
