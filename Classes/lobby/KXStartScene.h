#pragma once
// The lobby scene: the shell that hosts the lobby layer and lets go of the
// textures nobody uses any more whenever the lobby comes and goes. It lives with
// the layer it hosts; the scene factory builds it for SCENE_START.

#include "stage/core/Scene.h"

class KXStartScene : public stage::Scene {
public:
    // A new lobby scene with the lobby layer at z-order 0; null when it cannot be made.
    static KXStartScene* scene();

    void onEnterTransitionDidFinish() override;
    void onExit() override;
};
