#pragma once
// What the game tells whoever hosts it, beside drawing: on a phone nobody
// listens; the desktop host prints these on its timeline.

#include <functional>

#include "stage/base/LazySingleton.h"

namespace stage {

class HostChannel {
public:
    static HostChannel& get() { return LazySingleton<HostChannel>::get(); }

    // The game switched to the scene with this id.
    void sceneSwitched(int sceneId) const {
        if (onSceneSwitched) onSceneSwitched(sceneId);
    }

    std::function<void(int sceneId)> onSceneSwitched;
};

}  // namespace stage
