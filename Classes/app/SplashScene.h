#pragma once
// The first scene: draws nothing and, after a 0.1 s fade, opens the story intro
// while it has not been seen, otherwise the loading scene.

#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

class SplashScene : public stage::Layer {
public:
    // A plain scene holding a new splash layer; null when the layer cannot be made.
    static stage::Scene* scene() { return stage::Scene::createWith(create()); }
    static SplashScene* create() { return stage::createObject<SplashScene>(); }

    bool init() override;
};
