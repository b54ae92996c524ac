// Start-up and lifecycle: what launching sets up, and what the background stops.

#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include "app/ImageEncrypGlobal.h"
#include "stage/audio/AudioEngine.h"
#include "stage/platform/GameRandom.h"
#include "support/AppScenesFixture.h"

namespace {

using appscenes::AppScenesFixture;
using stage::AudioEngine;
using stage::Director;

class GameApplicationTest : public AppScenesFixture {
protected:
    void SetUp() override {
        AppScenesFixture::SetUp();
        // The application is made after the base fixture is up and deleted before that is torn
        // down, so it does not outlive the surroundings it was made in.
        app = createGameApplication();
        ASSERT_NE(app, nullptr);
        ASSERT_EQ(stage::Application::getInstance(), app);
    }
    void TearDown() override {
        // TearDown also runs when an assertion ended SetUp early; app may then be null, and
        // deleting null does nothing.
        delete app;
        AppScenesFixture::TearDown();
    }

    // Counts the calls in the audio log, so a test can tell one pause from a repeated one.
    static std::size_t countOf(AudioEngine::RecordKind kind) {
        std::size_t count = 0;
        for (const AudioEngine::Record& record : AudioEngine::get().getLog())
            if (record.kind == kind) ++count;
        return count;
    }

    stage::Application* app = nullptr;
};

TEST_F(GameApplicationTest, LaunchConfiguresTheEngineAndOpensTheSplash) {
    // These values differ from the ones launching sets, so the checks below cannot pass on
    // leftovers.
    director().getView()->setDesignResolutionSize(400, 300, stage::ResolutionPolicy::ShowAll);
    director().setAnimationInterval(1.0 / 60);
    director().setDisplayStats(true);

    EXPECT_TRUE(app->applicationDidFinishLaunching());

    const stage::View* view = director().getView();
    // The view the host brought is configured in place, not replaced: it keeps its name.
    EXPECT_EQ(view->getName(), "test");
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 800);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 480);
    EXPECT_EQ(view->getResolutionPolicy(), stage::ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 70);
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_TRUE(ImageEncrypGlobal::getInstance()->getIsImageEncryp());
    EXPECT_EQ(scenes()->getCurrentSceneId(), SCENE_SPLASH);
    // The splash is only queued at this point; it takes over at a later step.
    EXPECT_NE(director().getNextScene(), nullptr);
}

TEST_F(GameApplicationTest, LaunchSeedsTheGeneratorWithTheSecondsOfTheClock) {
    app->applicationDidFinishLaunching();
    const std::uint64_t launched = stage::GameRandom::get().state();

    // Seeding again with the same second must give the same state, which also means that launching
    // leaves the generator as the seed put it. A second later gives another state, so the
    // comparison is not trivially true.
    stage::GameRandom::get().seed(static_cast<long>(appscenes::fixedNow()));
    EXPECT_EQ(stage::GameRandom::get().state(), launched);
    stage::GameRandom::get().seed(static_cast<long>(appscenes::fixedNow() + 1));
    EXPECT_NE(stage::GameRandom::get().state(), launched);
}

TEST_F(GameApplicationTest, LaunchMakesAViewWhenTheHostHasNone) {
    // With no view present, launching has to make one before it can set the design size.
    director().setView(nullptr);

    app->applicationDidFinishLaunching();

    const stage::View* view = director().getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "My Game");
    EXPECT_FLOAT_EQ(view->getFrame().size.width, 800);
    EXPECT_FLOAT_EQ(view->getFrame().size.height, 480);
    EXPECT_FLOAT_EQ(view->getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(director().getWinSize().width, 800);
}

TEST_F(GameApplicationTest, BackgroundFreezesTheGameAndForegroundContinuesIt) {
    // The story is stored as seen before the launch, and the test expects the loading scene right
    // after the splash.
    store(SAVE_STORY_SEEN, 1);
    app->applicationDidFinishLaunching();
    stepFrames(3);
    AudioEngine::get().playBackgroundMusic("sound/menu.ogg", true);
    AudioEngine::get().playEffect("sound/break.ogg");

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_TRUE(AudioEngine::get().isBackgroundMusicPaused());
    EXPECT_EQ(countOf(AudioEngine::RecordKind::PauseAllEffects), 1u);

    // Nothing advances meanwhile: the splash's fade is still where it was.
    const auto frames = director().getTotalFrames();
    // Steps made in the background must not count as frames, or the fade would end unseen.
    stepFrames(70);
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_EQ(currentScene(), SCENE_SPLASH);

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_TRUE(AudioEngine::get().isBackgroundMusicPlaying());
    EXPECT_EQ(countOf(AudioEngine::RecordKind::ResumeAllEffects), 1u);
    // The rest of the fade, then the loading scene.
    advance(0.1f);
    EXPECT_EQ(currentScene(), SCENE_LOADING);
}

}  // namespace
