#pragma once
// The game's side of the fixtures: the same one reset, with the game's service
// list (GameServices) in front of the engine's.

#include "app/GameServices.h"
#include "stage/core/Scene.h"
#include "support/FreshServices.h"
#include "support/HeadlessEngine.h"

namespace apptest {

// Every game and engine service fresh, for tests without a director.
class FreshGame : public stage::testing::FreshServices {
protected:
    void resetServices() override { GameServices::reset(); }
};

// The headless director, with every game and engine service fresh.
class HeadlessGame : public stage::testing::HeadlessEngine {
protected:
    void resetServices() override { GameServices::reset(); }
};

// The headless director running an empty scene, with every game and engine service fresh.
class GameSceneTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        scene = stage::Scene::create();
        runScene(scene);
    }

    stage::Scene* scene = nullptr;
};

}  // namespace apptest
