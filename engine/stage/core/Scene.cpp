/*
 * Makes scene nodes that take the director's window size once, in `init`, so that size has to be
 * set before a scene is initialised.
 */
#include "stage/core/Scene.h"

#include "stage/core/Director.h"

namespace stage {

Scene* Scene::create() {
    return createObject<Scene>();
}

Scene* Scene::createWith(Node* content) {
    if (content == nullptr) return nullptr;
    Scene* scene = create();
    if (scene == nullptr) return nullptr;
    scene->addChild(content);
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::get().getWinSize());
    return true;
}

}  // namespace stage
