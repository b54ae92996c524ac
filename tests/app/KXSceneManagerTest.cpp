// The scene switcher: when a request switches, what it stops, builds and tears
// down, the ids it remembers, and the end of the game.

#include "app/KXSceneManager.h"

#include <gtest/gtest.h>

#include "app/KXSceneFactory.h"
#include "app/KXSoundPlayer.h"
#include "app/SplashScene.h"
#include "lobby/ZQStart.h"
#include "stage/audio/AudioEngine.h"
#include "stage/core/Scene.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "support/AppScenesFixture.h"
#include "world/KXGameMediator.h"

namespace {

using appscenes::AppScenesFixture;
using stage::AudioEngine;
using stage::Scene;

// Plays the part of a scene builder that fails, for tests that need a valid id without a scene.
stage::Scene* noScene() {
    return nullptr;
}

class KXSceneManagerTest : public AppScenesFixture {
protected:
    void TearDown() override {
        // Passing null puts the factory's normal builder back. Doing it here for every scene id
        // keeps a replaced builder from reaching the next test, even if a test stops early at a
        // failed assertion.
        for (int id = SCENE_SPLASH; id <= SCENE_GAME; ++id)
            KXSceneFactory::replaceBuilderForTests(id, nullptr);
        AppScenesFixture::TearDown();
    }

    // Switches and steps one frame of 0 s, so the new scene has entered.
    static Scene* switchTo(int id, bool force = false) {
        // The call only hands the new scene to the director, which swaps at its next frame. If the
        // request is refused, the scene returned here is therefore still the old one.
        scenes()->runSceneWithId(id, force);
        stepFrames(1, 0);
        return director().getRunningScene();
    }

    static bool holdsSoundPlayer(Scene* scene) {
        // Both the type and the order -1000 must match, so a player added at another depth does
        // not count.
        for (stage::Node* child : scene->getChildren())
            if (dynamic_cast<KXSoundPlayer*>(child) != nullptr && child->getLocalZOrder() == -1000)
                return true;
        return false;
    }

    static std::size_t soundStops() {
        // Counts over the whole log, including stops from earlier switches, so callers compare the
        // numbers before and after an action.
        std::size_t count = 0;
        for (const AudioEngine::Record& record : AudioEngine::get().getLog())
            if (record.kind == AudioEngine::RecordKind::StopAllEffects) ++count;
        return count;
    }
};

TEST_F(KXSceneManagerTest, StartsWithNoScene) {
    EXPECT_EQ(currentScene(), kNoSceneId);
    EXPECT_EQ(scenes()->getLasttSceneId(), kNoSceneId);
}

TEST_F(KXSceneManagerTest, FirstSwitchRunsTheSceneWithASoundPlayer) {
    Scene* splash = switchTo(SCENE_SPLASH);

    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(holdsSoundPlayer(splash));
    bool holdsSplash = false;
    for (stage::Node* child : splash->getChildren())
        holdsSplash = holdsSplash || dynamic_cast<SplashScene*>(child) != nullptr;
    EXPECT_TRUE(holdsSplash);
    // The first switch has no scene to leave, so the previous id stays at kNoSceneId while the
    // current id changes.
    EXPECT_EQ(scenes()->getLasttSceneId(), kNoSceneId);
    EXPECT_EQ(currentScene(), SCENE_SPLASH);
    EXPECT_EQ(switchedTo, std::vector<int>{SCENE_SPLASH});
}

TEST_F(KXSceneManagerTest, EverySceneIdBuildsItsScene) {
    // Each id differs from the one before it, so every request switches without force.
    for (int id : {SCENE_START, SCENE_GAME, SCENE_LOADING, SCENE_STORY, SCENE_SPLASH}) {
        Scene* scene = switchTo(id);
        ASSERT_NE(scene, nullptr) << id;
        EXPECT_TRUE(holdsSoundPlayer(scene)) << id;
        EXPECT_EQ(currentScene(), id);
    }
    EXPECT_EQ(switchedTo,
              (std::vector<int>{SCENE_START, SCENE_GAME, SCENE_LOADING, SCENE_STORY, SCENE_SPLASH}));
}

TEST_F(KXSceneManagerTest, SameIdWithoutForceDoesNothing) {
    Scene* lobby = switchTo(SCENE_START);
    const std::size_t stopsBefore = soundStops();
    // Music is started so that an unwanted stop would be noticed. The same-id check has to come
    // before any sound is stopped.
    AudioEngine::get().playBackgroundMusic("sound/menu.ogg", true);

    scenes()->runSceneWithId(SCENE_START, false);
    stepFrames(1, 0);

    EXPECT_EQ(director().getRunningScene(), lobby);
    EXPECT_EQ(director().getNextScene(), nullptr);
    EXPECT_EQ(soundStops(), stopsBefore);
    EXPECT_TRUE(AudioEngine::get().isBackgroundMusicPlaying());
    // Had the request counted as a switch, this would now be SCENE_START.
    EXPECT_EQ(scenes()->getLasttSceneId(), kNoSceneId);
    EXPECT_EQ(switchedTo.size(), 1u);
}

TEST_F(KXSceneManagerTest, ForcedSwitchToTheSameIdRebuildsTheScene) {
    Scene* firstRun = switchTo(SCENE_GAME);
    // Holding the old scene keeps its memory in use. Otherwise the new scene could be created at
    // the same address, and comparing the pointers would prove nothing.
    stage::RefPtr<Scene> keep(firstRun);

    Scene* replay = switchTo(SCENE_GAME, true);

    EXPECT_NE(replay, firstRun);
    EXPECT_TRUE(holdsSoundPlayer(replay));
    // A forced switch moves the current id into the previous one like any other, so both are now
    // SCENE_GAME.
    EXPECT_EQ(scenes()->getLasttSceneId(), SCENE_GAME);
    EXPECT_EQ(currentScene(), SCENE_GAME);
}

TEST_F(KXSceneManagerTest, OldSceneIsEmptiedInsideTheCall) {
    Scene* lobby = switchTo(SCENE_START);
    ASSERT_GT(lobby->getChildrenCount(), 0u);

    // Called directly instead of through switchTo, because the state between the request and the
    // next frame is what is examined.
    scenes()->runSceneWithId(SCENE_GAME, false);

    // The director swaps at its next frame, but the lobby's content has left already.
    EXPECT_EQ(director().getRunningScene(), lobby);
    EXPECT_EQ(lobby->getChildrenCount(), 0u);
    EXPECT_NE(director().getNextScene(), nullptr);
}

TEST_F(KXSceneManagerTest, SwitchStopsEveryPlayingSound) {
    switchTo(SCENE_START);
    AudioEngine::get().playBackgroundMusic("sound/bgm_city1.mp3", true);
    AudioEngine::get().playEffect("sound/break.ogg");

    switchTo(SCENE_GAME);

    EXPECT_FALSE(AudioEngine::get().isBackgroundMusicPlaying());
    // Once before the new scene is built and once after.
    const auto& log = AudioEngine::get().getLog();
    // The switch to the lobby has already logged stops of its own. Counting begins only at the
    // effect played above, which leaves just those of the second switch.
    int stopsAfterTheEffect = 0;
    bool effectSeen = false;
    for (const AudioEngine::Record& record : log) {
        if (record.kind == AudioEngine::RecordKind::PlayEffect) effectSeen = true;
        if (effectSeen && record.kind == AudioEngine::RecordKind::StopAllEffects) ++stopsAfterTheEffect;
    }
    EXPECT_EQ(stopsAfterTheEffect, 2);
}

TEST_F(KXSceneManagerTest, TimeScaleIsOnePointZeroFiveAfterAnySwitch) {
    for (int id : {SCENE_START, SCENE_GAME}) {
        // The run's slow motion, say.
        director().getScheduler().setTimeScale(0.5f);
        switchTo(id);
        EXPECT_FLOAT_EQ(director().getScheduler().getTimeScale(), 1.05f);
    }
    // The normal scale 1.0 is replaced as well, not only slow motion. Force is needed because
    // SCENE_GAME is already running and the request would otherwise do nothing.
    director().getScheduler().setTimeScale(1.0f);
    switchTo(SCENE_GAME, true);
    EXPECT_FLOAT_EQ(director().getScheduler().getTimeScale(), 1.05f);
}

TEST_F(KXSceneManagerTest, IdOutsideTheScenesOnlyStopsTheSound) {
    for (int id : {-1, 5, 99, kNoSceneId}) {
        // Forced, since the previous round leaves the lobby running; each id is thus tried against
        // a freshly built lobby.
        Scene* lobby = switchTo(SCENE_START, true);
        const std::size_t children = lobby->getChildrenCount();
        // Read in every round because it changes: kNoSceneId in the first, SCENE_START after the
        // first forced rebuild.
        const int lastBefore = scenes()->getLasttSceneId();
        AudioEngine::get().playBackgroundMusic("sound/bgm_city1.mp3", true);
        director().getScheduler().setTimeScale(0.5f);
        clearLog();

        scenes()->runSceneWithId(id, false);
        stepFrames(1, 0);

        EXPECT_FALSE(AudioEngine::get().isBackgroundMusicPlaying()) << id;
        EXPECT_EQ(director().getRunningScene(), lobby) << id;
        EXPECT_EQ(lobby->getChildrenCount(), children) << id;
        EXPECT_EQ(currentScene(), SCENE_START) << id;
        EXPECT_EQ(scenes()->getLasttSceneId(), lastBefore) << id;
        // The scale 1.05 belongs to a completed switch, so a refused id leaves the 0.5 set above.
        EXPECT_FLOAT_EQ(director().getScheduler().getTimeScale(), 0.5f) << id;
        EXPECT_TRUE(logged("outside")) << id;
    }
}

TEST_F(KXSceneManagerTest, SceneThatCannotBeBuiltLeavesTheIdsAndTheRunningScene) {
    Scene* lobby = switchTo(SCENE_START);
    const std::size_t children = lobby->getChildrenCount();
    KXSceneFactory::replaceBuilderForTests(SCENE_GAME, noScene);
    AudioEngine::get().playBackgroundMusic("sound/bgm_city1.mp3", true);

    scenes()->runSceneWithId(SCENE_GAME, false);
    stepFrames(1, 0);

    // The sound is stopped before the build is tried, so it stays silent although the old scene
    // goes on. Emptying the old scene and changing the ids must wait until the new scene exists.
    EXPECT_FALSE(AudioEngine::get().isBackgroundMusicPlaying());
    EXPECT_EQ(director().getRunningScene(), lobby);
    EXPECT_EQ(lobby->getChildrenCount(), children);
    EXPECT_EQ(currentScene(), SCENE_START);
    EXPECT_EQ(scenes()->getLasttSceneId(), kNoSceneId);
    EXPECT_EQ(switchedTo, std::vector<int>{SCENE_START});
    EXPECT_TRUE(logged("could not be built"));

    // Once the scene can be built again, the same request switches.
    KXSceneFactory::replaceBuilderForTests(SCENE_GAME, nullptr);
    switchTo(SCENE_GAME);
    EXPECT_EQ(currentScene(), SCENE_GAME);
    // SCENE_START is the previous id, so the failed attempt left no trace in the remembered ids.
    EXPECT_EQ(scenes()->getLasttSceneId(), SCENE_START);
}

TEST_F(KXSceneManagerTest, WithoutTheFactoryConnectedNothingIsBuiltAndTheExitStillEnds) {
    // The next test's set-up connects the factory again.
    KXSceneManager::setSceneBuilder(nullptr);
    // With this hook empty too, the exit below has to work without a release function to call.
    KXSceneManager::setRunRelease(nullptr);

    scenes()->runSceneWithId(SCENE_SPLASH, false);
    stepFrames(1, 0);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(currentScene(), kNoSceneId);
    EXPECT_TRUE(logged("could not be built"));

    scenes()->exitApp();
    stepFrames(1);
    EXPECT_TRUE(director().isEnded());
}

TEST_F(KXSceneManagerTest, LobbySceneHoldsTheLobbyLayer) {
    Scene* lobby = switchTo(SCENE_START);
    // The layers are counted, not just found, so a lobby added twice would fail the test.
    int lobbyLayers = 0;
    for (stage::Node* child : lobby->getChildren())
        if (dynamic_cast<ZQStart*>(child) != nullptr && child->getLocalZOrder() == 0) ++lobbyLayers;
    EXPECT_EQ(lobbyLayers, 1);
}

TEST_F(KXSceneManagerTest, ExitAppReleasesTheSingletonsAndEndsTheDirector) {
    switchTo(SCENE_START);
    // A game type other than the default is set, so that GAME_NORMAL after the exit shows that the
    // mediator's state was really dropped.
    KXGameMediator::sharedMediator()->setGameType(GAME_BLACK_HOLE);
    // The loading itself is asserted; if it failed, the check after the exit would pass without
    // proving that anything was released.
    ASSERT_TRUE(stage::ArmatureDataManager::get().addArmatureFileInfo("armature/cw1.ExportJson"));

    scenes()->exitApp();
    stepFrames(1);

    EXPECT_TRUE(director().isEnded());
    EXPECT_FALSE(stage::ArmatureDataManager::get().isArmatureFileLoaded("armature/cw1.ExportJson"));
    EXPECT_EQ(KXGameMediator::sharedMediator()->getGameType(), GAME_NORMAL);
    EXPECT_EQ(currentScene(), kNoSceneId);
}

}  // namespace
