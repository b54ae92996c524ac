#include "app/GameApplication.h"

#include <memory>
#include <new>

#include "app/ImageEncrypGlobal.h"
#include "app/KXSceneFactory.h"
#include "app/KXSceneManager.h"
#include "stage/audio/AudioEngine.h"
#include "stage/core/Director.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/GameRandom.h"

namespace {

constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 480;

}  // namespace

stage::Application* createGameApplication() {
    // Registers itself with the engine and lives to the end of the process.
    GameApplication* app = new (std::nothrow) GameApplication();
    return app;
}

bool GameApplication::applicationDidFinishLaunching() {
    // From here on every synchronous image load tests the file for the scrambled form.
    ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);

    stage::Director& director = stage::Director::get();
    if (director.getView() == nullptr)
        director.setView(
            std::make_unique<stage::View>("My Game", stage::Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f));
    // Stretched to the whole screen: the aspect is not kept, nothing is cut or bordered.
    director.getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                stage::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 70);
    director.setDisplayStats(false);

    // Every random draw of the game comes from this generator.
    stage::GameRandom::get().seed(static_cast<long>(stage::GameClock::get().now()));

    KXSceneFactory::connectSceneManager();
    // The switcher has no current scene yet, so this always builds the splash.
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_SPLASH, false);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // No frame, timer or action advances while in the background.
    stage::Director::get().stopAnimation();
    stage::AudioEngine::get().pauseBackgroundMusic();
    stage::AudioEngine::get().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    stage::Director::get().startAnimation();
    stage::AudioEngine::get().resumeBackgroundMusic();
    stage::AudioEngine::get().resumeAllEffects();
}
