#pragma once
// The game's service list: every process-wide service of the game, each made on
// first use through the name its callers know (sharedGameSave, sharedEngine,
// Singleton<T>::getInstance...), and reset and torn down here alone, in one stated
// order, together with the engine's (stage::EngineServices).

#include <span>

#include "stage/base/ServiceList.h"

class GameServices {
public:
    // The game's services in reset order: each before what it uses.
    static std::span<const stage::Service> list();

    // The whole process back to a fresh start: the director's running scene leaves
    // first, while every service its leave handlers use still exists; then list();
    // then the engine's caches, audio and platform. Test fixtures call it before
    // and after each test; the host calls it as the teardown once the director has ended.
    static void reset();
};
