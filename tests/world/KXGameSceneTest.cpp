// The run scene: its step loader behind the cover, the wait for the hero's
// animations, the tips, what it unloads when left, and the registry entries a
// finished run leaves behind.

#include "world/KXGameScene.h"

#include <gtest/gtest.h>

#include <string>

#include "RunSceneFixture.h"
#include "app/KXStaticData.h"
#include "hud/ZQGuideLayer.h"
#include "hud/ZQGuideLogic.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/media/LabelTTF.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/GameRandom.h"
#include "world/KXEffectLayer.h"

namespace {

using stage::ArmatureDataManager;
using stage::SpriteFrameCache;

class KXGameSceneTest : public runscene::RunSceneFixture {
protected:
    static KXGameScene* gameScene() { return registry()->getGameScene(); }

    static const stage::LabelTTF* tipLabel() {
        for (const stage::Node* child : gameScene()->getCover()->getChildren())
            if (auto* label = dynamic_cast<const stage::LabelTTF*>(child);
                label && label->getFontSize() == 25)
                return label;
        return nullptr;
    }

    static std::string tipText(int n) {
        return KXStaticData::sharedStaticData()->getLabelText(("tip" + std::to_string(n)).c_str());
    }
};

// With the tutorial still to do (SAVE_GAME_GUIDE 0) and without it.
class KXGameSceneLoadTest : public KXGameSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(KXGameSceneLoadTest, LoadsOneStepPerFrameAndStartsTheRunAtFrame100) {
    const bool tutorialExpected = GetParam() == 0;
    save(SAVE_HERO_INDEX, 3);
    save(SAVE_GAME_GUIDE, GetParam());
    StandInPlay::get().guideSeconds = -1;
    enterRun();

    EXPECT_EQ(stored(SAVE_HERO_INDEX), 0);
    ASSERT_NE(gameScene(), nullptr);
    ASSERT_NE(gameScene()->getCover(), nullptr);
    EXPECT_EQ(gameScene()->getCover()->getLocalZOrder(), 999);
    EXPECT_EQ(gameScene()->getCover()->getOpacity(), 255);

    // Sheets and the texture, one group per step.
    struct Asset {
        int step;
        const char* sheet;
    };
    for (const Asset& asset : {Asset{10, "bg.plist"}, Asset{15, "count/count1.plist"},
                               Asset{20, "goldArea.plist"}, Asset{35, "game/words.plist"}}) {
        frames(asset.step - 1 - gameScene()->getLoadStep());
        EXPECT_FALSE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded(asset.sheet)) << asset.sheet;
        frames(1);
        EXPECT_TRUE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded(asset.sheet)) << asset.sheet;
    }

    frames(59 - gameScene()->getLoadStep());
    EXPECT_EQ(control(), nullptr);
    frames(1);
    ASSERT_NE(control(), nullptr);
    EXPECT_TRUE(control()->isFrozen());
    EXPECT_FALSE(control()->isRunning());
    EXPECT_EQ(control()->getParent(), gameScene());
    EXPECT_NE(registry()->getMapLayer(), nullptr);
    EXPECT_NE(registry()->getEffectLayer(), nullptr);

    frames(9);
    EXPECT_EQ(registry()->getGuideLogic(), nullptr);
    frames(1);
    EXPECT_EQ(registry()->getGuideLogic() != nullptr, tutorialExpected);
    if (tutorialExpected) {
        EXPECT_EQ(static_cast<stage::Node*>(registry()->getGuideLogic())->getLocalZOrder(), 99999);
        EXPECT_NE(registry()->getGuideLayer(), nullptr);
    }

    frames(9);
    EXPECT_EQ(hud(), nullptr);
    frames(1);
    ASSERT_NE(hud(), nullptr);
    EXPECT_EQ(control()->getGameHud(), hud());
    EXPECT_EQ(hud()->getControlLayer(), control());
    EXPECT_EQ(hud()->getParent(), gameScene());
    EXPECT_TRUE(hud()->isRunning());

    frames(19);
    EXPECT_NE(gameScene()->getCover(), nullptr);
    EXPECT_TRUE(control()->isFrozen());
    frames(1);
    EXPECT_EQ(gameScene()->getCover(), nullptr);
    EXPECT_FALSE(control()->isFrozen());
    EXPECT_TRUE(control()->isRunning());
    const stage::AudioEngine& audio = stage::AudioEngine::get();
    EXPECT_EQ(audio.getBackgroundMusic(), "sound/BGM05.ogg");
    EXPECT_TRUE(audio.isBackgroundMusicLooping());
    // The hero was reset once built: he comes in from his start point at x 100
    // (pulled towards his running line since the unfreeze), with the map's start boost.
    EXPECT_LT(hero()->getPositionX(), 120);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
}

INSTANTIATE_TEST_SUITE_P(GuideSaved, KXGameSceneLoadTest, ::testing::Values(0, 1));

TEST_F(KXGameSceneTest, ALoadThatNeverCompletesHoldsStep51UnderTheCover) {
    ArmatureDataManager::get().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    enterRun();
    frames(300);
    EXPECT_EQ(gameScene()->getLoadStep(), KXGameScene::kWaitStep);
    EXPECT_NE(gameScene()->getCover(), nullptr);
    EXPECT_EQ(control(), nullptr);

    // The completions arrive at last: the load goes on from step 51.
    ArmatureDataManager::get().releaseHeldCompletions();
    frames(2);
    EXPECT_TRUE(gameScene()->isHeroAnimationLoaded());
    frames(KXGameScene::kLastStep - KXGameScene::kWaitStep);
    EXPECT_EQ(gameScene()->getCover(), nullptr);
    EXPECT_NE(control(), nullptr);
}

TEST_F(KXGameSceneTest, ShowsARandomTipEveryTwoAndAHalfSecondsWhileItLoads) {
    // Raw draws: the tip is the draw modulo 4, plus one; the same tip may come twice.
    stage::GameRandom& random = stage::GameRandom::get();
    random.pushScripted(6);
    // A slow load keeps the cover up, and nothing else draws while the loader waits.
    ArmatureDataManager::get().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    enterRun();
    ASSERT_NE(tipLabel(), nullptr);
    EXPECT_EQ(tipLabel()->getString(), tipText(3));
    EXPECT_EQ(tipLabel()->getColor(), (stage::Color3B{255, 255, 0}));

    struct Draw {
        long raw;
        int tip;
    };
    for (const Draw& draw : {Draw{4, 1}, Draw{4, 1}, Draw{7, 4}}) {
        random.pushScripted(draw.raw);
        int waited = 0;
        while (random.scriptedLeft() > 0 && waited < 400) {
            frames(1);
            ++waited;
        }
        // 2.5 s of 1/70 s frames since the tip before.
        EXPECT_NEAR(waited, 175, 1) << draw.raw;
        EXPECT_EQ(tipLabel()->getString(), tipText(draw.tip)) << draw.raw;
    }
}

TEST_F(KXGameSceneTest, LeavingUnloadsTheHerosAnimationsAndTheRunsOwnSheets) {
    startRun();
    EXPECT_TRUE(ArmatureDataManager::get().isArmatureFileLoaded("armature/boy1.ExportJson"));
    scenes()->runSceneWithId(SCENE_START, false);

    for (const char* exportFile :
         {"armature/boy1.ExportJson", "armature/boy1_bs.ExportJson", "armature/bsing1.ExportJson"})
        EXPECT_FALSE(ArmatureDataManager::get().isArmatureFileLoaded(exportFile)) << exportFile;
    for (const char* sheet : {"armature/boy10.plist", "armature/boy1_bs0.plist", "armature/bsing10.plist",
                              "bg.plist", "goldArea.plist", "game/words.plist"})
        EXPECT_FALSE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded(sheet)) << sheet;
    // What the result screen, the lobby and the next run still use stays.
    for (const char* sheet : {"count/count.plist", "count/count1.plist", "game/game.plist"})
        EXPECT_TRUE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded(sheet)) << sheet;
    EXPECT_TRUE(ArmatureDataManager::get().isArmatureFileLoaded("armature/boy_loading.ExportJson"));
}

TEST_F(KXGameSceneTest, AReplayLeavesNoEntryPointingIntoTheOldRun) {
    StandInPlay::get().guideSeconds = -1;
    startRun(GAME_BLACK_HOLE, true);
    const void* oldRun[] = {registry()->getGameScene(),    registry()->getControlLayer(),
                            registry()->getMapLayer(),     registry()->getEffectLayer(),
                            registry()->getGameHudLayer(), registry()->getGuideLayer(),
                            registry()->getGuideLogic()};
    for (const void* entry : oldRun)
        ASSERT_NE(entry, nullptr);

    hud()->replayGame();

    // The next run has registered its scene already; nothing else of it exists yet.
    const void* nowRegistered[] = {registry()->getGameScene(),    registry()->getControlLayer(),
                                   registry()->getMapLayer(),     registry()->getEffectLayer(),
                                   registry()->getGameHudLayer(), registry()->getGuideLayer(),
                                   registry()->getGuideLogic()};
    EXPECT_NE(nowRegistered[0], nullptr);
    for (const void* entry : nowRegistered)
        for (const void* old : oldRun)
            EXPECT_NE(entry, old);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(nowRegistered[i], nullptr) << i;
    EXPECT_EQ(registry()->getGameType(), GAME_BLACK_HOLE);

    // The replay loads and registers afresh (the tutorial still runs: it never ended).
    frames(KXGameScene::kLastStep);
    EXPECT_NE(control(), nullptr);
    EXPECT_NE(hud(), nullptr);
    EXPECT_NE(registry()->getGuideLogic(), nullptr);
    EXPECT_FALSE(control()->isFrozen());

    // Back to the lobby: every run entry goes, the game type stays.
    scenes()->runSceneWithId(SCENE_START, true);
    EXPECT_EQ(registry()->getGameScene(), nullptr);
    EXPECT_EQ(registry()->getControlLayer(), nullptr);
    EXPECT_EQ(registry()->getMapLayer(), nullptr);
    EXPECT_EQ(registry()->getEffectLayer(), nullptr);
    EXPECT_EQ(registry()->getGameHudLayer(), nullptr);
    EXPECT_EQ(registry()->getGuideLayer(), nullptr);
    EXPECT_EQ(registry()->getGuideLogic(), nullptr);
    EXPECT_EQ(registry()->getGameType(), GAME_BLACK_HOLE);
}

TEST_F(KXGameSceneTest, AnEntryRegisteredByAnotherSceneSurvivesTheRunsExit) {
    startRun();
    // The lobby's start-screen guide keeps its own overlay in the entry.
    stage::RefPtr<ZQGuideLayer> lobbyOverlay(ZQGuideLayer::create());
    registry()->setGuideLayer(lobbyOverlay.get());
    scenes()->runSceneWithId(SCENE_START, false);
    EXPECT_EQ(registry()->getGuideLayer(), lobbyOverlay.get());
    registry()->setGuideLayer(nullptr);
}

}  // namespace
