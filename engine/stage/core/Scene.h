#pragma once
// The root of what the director shows: a node of the window's size.

#include "stage/core/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    // A plain scene holding the content (a screen's layer), as every screen's
    // `scene()` returns it: `return stage::Scene::createWith(create());`. Null when
    // the content is null (its creation failed) or the scene cannot be made.
    static Scene* createWith(Node* content);
    bool init() override;
    // Public so that `createObject` can build scenes; game code calls `create`.
    Scene() = default;
};

}  // namespace stage
