#pragma once
// The first scene: draws nothing and, after a 0.1 s fade, opens the story intro
// while it has not been seen, otherwise the loading scene.

#include "stage/core/Layer.h"

namespace stage {
class Scene;
}

class SplashScene : public stage::Layer {
public:
    // A plain scene holding a new splash layer; null when the layer cannot be made.
    static stage::Scene* scene();
    static SplashScene* create();

    bool init() override;
};
