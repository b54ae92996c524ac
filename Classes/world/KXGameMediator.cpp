#include "world/KXGameMediator.h"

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
