/*
 * Empties the run's registry and finds the hero through the control layer.
 */
#include "world/KXGameMediator.h"

#include "world/KXControlLayer.h"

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

// The hero is not cached, so the answer follows whichever control layer is registered now.
KXActor* KXGameMediator::getActor() const {
    return controlLayer == nullptr ? nullptr : controlLayer->getActor();
}
