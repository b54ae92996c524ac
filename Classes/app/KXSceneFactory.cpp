/*
 * Turns a scene id into a newly built scene and hands that mapping to the scene switcher as a
 * plain function pointer. A lookup tries the table of replacement builders first and falls back to
 * the fixed switch over the ids.
 */
#include "app/KXSceneFactory.h"

#include "app/KXSceneManager.h"
#include "app/LoadingScene.h"
#include "app/SplashScene.h"
#include "app/ZQGameStoryScene.h"
#include "lobby/KXStartScene.h"
#include "stage/core/Scene.h"
#include "world/KXGameMediator.h"
#include "world/KXGameScene.h"

namespace {

// Indexed by scene id, 0 to 4, hence the + 1. A null slot means the game's own builder is used.
KXSceneFactory::Builder replacedBuilders[SCENE_GAME + 1] = {};

}  // namespace

stage::Scene* KXSceneFactory::splashScene() {
    return SplashScene::scene();
}

stage::Scene* KXSceneFactory::gameStoryScene() {
    return ZQGameStoryScene::scene();
}

stage::Scene* KXSceneFactory::loadingScene() {
    return LoadingScene::scene();
}

stage::Scene* KXSceneFactory::startScene() {
    return KXStartScene::scene();
}

stage::Scene* KXSceneFactory::gameScene() {
    return KXGameScene::scene();
}

stage::Scene* KXSceneFactory::sceneForId(int id) {
    // The range is tested before the table is indexed, so an id such as 5 or kNoSceneId (-99)
    // falls through to the null result.
    if (id >= SCENE_SPLASH && id <= SCENE_GAME && replacedBuilders[id] != nullptr)
        return replacedBuilders[id]();
    switch (id) {
        case SCENE_SPLASH:
            return splashScene();
        case SCENE_STORY:
            return gameStoryScene();
        case SCENE_LOADING:
            return loadingScene();
        case SCENE_START:
            return startScene();
        case SCENE_GAME:
            return gameScene();
        default:
            return nullptr;
    }
}

void KXSceneFactory::replaceBuilderForTests(int id, Builder builder) {
    if (id < SCENE_SPLASH || id > SCENE_GAME) return;
    replacedBuilders[id] = builder;
}

void KXSceneFactory::connectSceneManager() {
    KXSceneManager::setSceneBuilder(&KXSceneFactory::sceneForId);
    KXSceneManager::setRunRelease(&KXGameMediator::purgeSharedMediator);
}
