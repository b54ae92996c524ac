#include "app/KXSceneManager.h"

#include "app/KXGameSound.h"
#include "app/ZQTips.h"
#include "stage/base/HostChannel.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/core/Scheduler.h"
#include "stage/skeletal/ArmatureDataManager.h"

namespace {

constexpr const char* kTag = "scenes";
// The game clock runs 5 % faster than real time from every scene switch on.
constexpr float kSceneTimeScale = 1.05f;

KXSceneManager::SceneBuilder sceneBuilder = nullptr;
KXSceneManager::RunRelease runRelease = nullptr;

bool isSceneId(int id) {
    return id >= SCENE_SPLASH && id <= SCENE_GAME;
}

void stopAllSound() {
    KXGameSound* sound = KXGameSound::sharedEngine();
    sound->stopAllEffects();
    sound->stopBackgroundMusic();
}

// Removes the old scene's content now, so its leave handlers (and the stores they
// make) run inside the switch; the director swaps the scenes at its next frame.
void showScene(stage::Scene* scene) {
    stage::Director& director = stage::Director::get();
    stage::Scene* running = director.getRunningScene();
    if (running == nullptr) {
        director.runWithScene(scene);
        return;
    }
    running->removeAllChildren(true);
    director.replaceScene(scene);
}

}  // namespace

void KXSceneManager::setSceneBuilder(SceneBuilder builder) {
    sceneBuilder = builder;
}

void KXSceneManager::setRunRelease(RunRelease release) {
    runRelease = release;
}

void KXSceneManager::runSceneWithId(int id, bool force) {
    // A double press of a button that switches scenes switches once.
    if (id == currentSceneId && !force) return;

    // The first switch of the process makes the sound service, which preloads every file.
    stopAllSound();

    if (!isSceneId(id)) {
        STAGE_LOG_ERROR(kTag, "scene id %d is outside %d..%d; nothing switched", id, SCENE_SPLASH,
                        SCENE_GAME);
        return;
    }
    // Built while the old scene still exists and runs.
    stage::Scene* scene = sceneBuilder != nullptr ? sceneBuilder(id) : nullptr;
    if (scene == nullptr) {
        // The running scene stays, so the ids must keep naming it.
        STAGE_LOG_ERROR(kTag, "scene %d could not be built; the current scene stays", id);
        return;
    }

    KXGameSound::sharedEngine()->initPlayer(scene);
    // Effects started while the new scene was built are cut.
    KXGameSound::sharedEngine()->stopAllEffects();
    stage::Director::get().getScheduler().setTimeScale(kSceneTimeScale);
    showScene(scene);

    lastSceneId = currentSceneId;
    currentSceneId = id;
    stage::HostChannel::get().sceneSwitched(id);
}

void KXSceneManager::exitApp() {
    ZQTips::purgeSharedZQTips();
    // Destroys this object: nothing of it is touched below.
    purgeSharedSceneManager();
    if (runRelease != nullptr) runRelease();
    stage::ArmatureDataManager::destroyInstance();
    stage::Director::get().end();
}
