#include "stage/core/Scene.h"

#include "stage/core/Director.h"

namespace stage {

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::get().getWinSize());
    return true;
}

}  // namespace stage
