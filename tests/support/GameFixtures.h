#pragma once
// The game's side of the fixtures: the same one reset, with the game's service
// list (GameServices) in front of the engine's.

#include "app/GameServices.h"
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

}  // namespace apptest
