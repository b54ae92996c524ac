/*
 * Builds the lobby scene and purges unused textures after the base class's own enter and exit
 * steps.
 */
#include "lobby/KXStartScene.h"

#include "lobby/ZQStart.h"
#include "stage/media/TextureCache.h"

KXStartScene* KXStartScene::scene() {
    KXStartScene* scene = stage::createObject<KXStartScene>();
    if (scene == nullptr) return nullptr;
    // If the lobby layer cannot be made, the scene is still returned, just empty.
    if (ZQStart* lobby = ZQStart::create()) scene->addChild(lobby, 0);
    return scene;
}

void KXStartScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    stage::TextureCache::get().removeUnusedTextures();
}

void KXStartScene::onExit() {
    Scene::onExit();
    stage::TextureCache::get().removeUnusedTextures();
}
