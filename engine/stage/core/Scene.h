#pragma once
// The root of what the director shows: a node of the window's size.

#include "stage/core/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // Public so that `createObject` can build scenes; game code calls `create`.
    Scene() = default;
};

}  // namespace stage
