/*
 * Chooses the next scene once, in init, from the saved story flag and lets a short action sequence
 * open it.
 */
#include "app/SplashScene.h"

#include "app/KXGameSave.h"
#include "app/KXSceneManager.h"
#include "stage/actions/Actions.h"
#include "stage/core/Scene.h"

bool SplashScene::init() {
    if (!Layer::init()) return false;

    // In a new process this first read loads every saved value at once.
    const int storySeen = KXGameSave::sharedGameSave()->getDataById(SAVE_STORY_SEEN, false);
    const int next = storySeen == 0 ? SCENE_STORY : SCENE_LOADING;
    // The switch waits for an action because init runs inside create, before scene() has wrapped
    // this layer in a scene.
    runAction(stage::Sequence::create(stage::EaseSineOut::create(stage::FadeIn::create(0.1f)),
                                      stage::CallFunc::create([next] {
                                          KXSceneManager::sharedSceneManager()->runSceneWithId(next, false);
                                      })));
    return true;
}
