#pragma once
// The only way between the game's five scenes: stops the sound, builds the next
// scene, gives it the sound-queue node, sets the game clock's speed, empties the
// old scene and hands the new one to the director, without a transition. It
// remembers the current and the previous scene id.

#include "stage/base/LazySingleton.h"
#include "stage/base/Ref.h"

namespace stage {
class Scene;
}

// Plain ids, not an enum class: callers and readers pass them as int, and the
// story intro tells by the last id who opened it.
enum SCENE_ID {
    SCENE_SPLASH = 0,
    SCENE_STORY = 1,
    SCENE_LOADING = 2,
    SCENE_START = 3,
    SCENE_GAME = 4,
};

// Neither id has been switched to yet.
constexpr int kNoSceneId = -99;

class KXSceneManager : public stage::Ref {
    // The one instance is made by the form.
    friend class stage::LazySingleton<KXSceneManager>;

public:
    // The switcher sits below the subsystems whose scenes it switches, so it is
    // handed what it needs of them before the first switch (the scene factory
    // does that, KXSceneFactory::connectSceneManager): the scene of a SCENE_ID,
    // null when it cannot be built, and the release of the run's registry at the
    // end of the game. Both outlive the manager; without a builder no scene is built.
    using SceneBuilder = stage::Scene* (*)(int id);
    using RunRelease = void (*)();
    static void setSceneBuilder(SceneBuilder builder);
    static void setRunRelease(RunRelease release);

    // Made on first use with both ids at kNoSceneId.
    static KXSceneManager* sharedSceneManager() { return &stage::LazySingleton<KXSceneManager>::get(); }
    // The next sharedSceneManager makes a fresh manager.
    static void purgeSharedSceneManager() { stage::LazySingleton<KXSceneManager>::destroy(); }

    bool init() { return true; }

    // An id equal to the current one does nothing unless forced; a forced switch
    // rebuilds the scene. The running scene's children are removed inside this
    // call (their leave handlers run now), so a caller must not touch its own
    // nodes afterwards.
    void runSceneWithId(int id, bool force);

    int getCurrentSceneId() const { return currentSceneId; }
    int getLasttSceneId() const { return lastSceneId; }

    // Releases the tips dialog, this switcher, the run registry and the skeletal
    // data (nothing the leaving scene's handlers use), then ends the director; the
    // host resets every other service (GameServices) once the director has ended.
    // Nothing is saved here: every value was stored when it changed.
    void exitApp();

private:
    KXSceneManager() = default;

    int lastSceneId = kNoSceneId;
    int currentSceneId = kNoSceneId;
};
