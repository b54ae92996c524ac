// The story intro: how it is built, the timing of its seven boards, the skip
// button, its two endings and the resources it lets go of.

#include "app/ZQGameStoryScene.h"

#include <gtest/gtest.h>

#include <string>

#include "AppScenesFixture.h"
#include "app/DesignCoordinates.h"
#include "app/StoryBoardTable.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/ParticleSystem.h"

namespace {

using appscenes::AppScenesFixture;
using stage::AudioEngine;
using stage::Node;
using stage::Vec2;

// When each board starts, in game-clock seconds from entering the scene: 0.1 s
// to build, 0.5 s to the first board, then each board's script length.
constexpr float kBoardStarts[kStoryBoardCount] = {0.6f, 3.35f, 6.45f, 8.45f, 11.45f, 14.95f, 18.35f};
constexpr float kStoryEnds = 22.95f;
// Each link of the chain (a callback starting new actions) may come a frame late.
constexpr float kMargin = 0.2f;

bool inStore(int id) {
    return stage::KeyValueStore::get().contains("kxvirizar" + std::to_string(id));
}

class ZQGameStorySceneTest : public AppScenesFixture {
protected:
    // Splash, then the story, as at a first start.
    void enterAtFirstStart() {
        scenes()->runSceneWithId(SCENE_SPLASH, false);
        ASSERT_TRUE(stepUntilScene(SCENE_STORY));
        enterStory();
    }

    // From the lobby, as its story button does.
    void enterFromLobby() {
        scenes()->runSceneWithId(SCENE_START, false);
        stepFrames(1, 0);
        scenes()->runSceneWithId(SCENE_STORY, false);
        enterStory();
    }

    // The story enters with a frame of 0 s; the test's clock starts there, with
    // game time equal to real time.
    void enterStory() {
        stepFrames(1, 0);
        director().getScheduler().setTimeScale(1.0f);
        story = nullptr;
        for (Node* child : director().getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<ZQGameStoryScene*>(child)) story = layer;
        ASSERT_NE(story, nullptr);
        now = 0;
    }

    void advanceTo(float t) {
        while (now + kFrame / 2 < t) {
            stepFrames(1);
            now += kFrame;
        }
    }

    Node* board(int index) const {
        Node* layer = story->getChildByTag(kStoryBoardTable[index].layerTag);
        return layer != nullptr ? layer->getChildByTag(ZQGameStoryScene::kFirstBoardTag + index) : nullptr;
    }
    static stage::ClippingNode* clipOf(Node* board) {
        return dynamic_cast<stage::ClippingNode*>(board->getChildByTag(ZQGameStoryScene::kBoardContentTag));
    }
    Node* element(int boardIndex, int id) const {
        return clipOf(board(boardIndex))
            ->getChildByTag(ZQGameStoryScene::kBoardContentTag)
            ->getChildByTag(id);
    }
    // Whether the board's clipping lets the element's centre show.
    bool shows(int boardIndex, int id) const {
        Node* picture = element(boardIndex, id);
        const Vec2 centre = picture->getParent()->convertToWorldSpace(picture->getPosition());
        return clipOf(board(boardIndex))->showsWorldPoint(centre);
    }
    Node* skipButton() const { return story->getChildByTag(ZQGameStoryScene::kSkipButtonTag); }

    ZQGameStoryScene* story = nullptr;
    float now = 0;
};

TEST_F(ZQGameStorySceneTest, BuildsEveryBoardOutsideTheScreenAfterATenthOfASecond) {
    enterAtFirstStart();
    advanceTo(0.05f);
    EXPECT_EQ(story->getChildByTag(ZQGameStoryScene::kFirstBoardLayerTag), nullptr);
    tap(0, 400, 240);  // touch is not on yet
    EXPECT_EQ(skipButton(), nullptr);

    advanceTo(0.15f);
    EXPECT_EQ(story->getBoardCounter(), 0);
    for (int i = 0; i < kStoryBoardCount; ++i) {
        Node* frame = board(i);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame->getLocalZOrder(), kStoryBoardTable[i].zOrder) << i;
        EXPECT_EQ(frame->getPosition(), psPosToWorld(kStoryBoardTable[i].start)) << i;
        stage::ClippingNode* clip = clipOf(frame);
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
        EXPECT_EQ(clip->getLocalZOrder(), -1);
        ASSERT_NE(clip->getChildByTag(ZQGameStoryScene::kBoardContentTag), nullptr) << i;
    }
    for (int id = kFirstCaptionId; id <= kLastCaptionId; ++id) {
        const int boardIndex = id <= 24   ? 0
                               : id <= 26 ? 1
                               : id <= 27 ? 2
                               : id <= 29 ? 3
                               : id <= 31 ? 4
                                          : id - 27;
        EXPECT_EQ(element(boardIndex, id)->getOpacity(), 0) << id;
    }
    EXPECT_FALSE(dynamic_cast<stage::ParticleSystem*>(element(2, 5))->isActive());
    EXPECT_TRUE(dynamic_cast<stage::ParticleSystem*>(element(3, 8))->isActive());
    ASSERT_NE(skipButton(), nullptr);
    EXPECT_FALSE(skipButton()->isVisible());
    EXPECT_EQ(skipButton()->getPosition(), Vec2(730, 50));
    EXPECT_EQ(story->getChildByTag(ZQGameStoryScene::kFadeLayerTag)->getOpacity(), 0);
}

TEST_F(ZQGameStorySceneTest, PlaysTheBoardsInTurnAndEndsInLoadingAtTheFirstStart) {
    enterAtFirstStart();
    for (int i = 0; i < kStoryBoardCount; ++i) {
        advanceTo(kBoardStarts[i] - kMargin);
        EXPECT_EQ(story->getBoardCounter(), i) << "before board " << i;
        advanceTo(kBoardStarts[i] + kMargin);
        EXPECT_EQ(story->getBoardCounter(), i + 1) << "after board " << i;
        // Each board arrives at its end point (board 4 after 0.8 s).
        advanceTo(kBoardStarts[i] + 0.8f + kMargin);
        EXPECT_EQ(board(i)->getPosition(), psPosToWorld(kStoryBoardTable[i].end)) << i;

        if (i == 1) {
            // The boss bobs three times and rests at its target 2.3 s after the call.
            advanceTo(kBoardStarts[1] + 2.3f - kMargin);
            EXPECT_GT(element(1, 1)->getNumberOfRunningActions(), 0u);
            advanceTo(kBoardStarts[1] + 2.3f + kMargin);
            EXPECT_EQ(element(1, 1)->getNumberOfRunningActions(), 0u);
            Node* background = element(1, 1)->getParent();
            EXPECT_EQ(element(1, 1)->getPosition(), psPosToNode(kStoryElementPoints[2], background));
        }
        if (i == 4) {
            EXPECT_FLOAT_EQ(story->getChildByTag(ZQGameStoryScene::kFirstBoardLayerTag)->getPositionX(),
                            -800);
            // The earth shakes for a second, then stands where it was placed.
            const Vec2 earthAt = psPosToNode(kStoryElementPoints[10], element(4, 10)->getParent());
            advanceTo(kBoardStarts[4] + 1.0f);
            EXPECT_FLOAT_EQ(element(4, 10)->getScale(), 1.08f);
            advanceTo(kBoardStarts[4] + 1.5f + kMargin);
            EXPECT_FLOAT_EQ(element(4, 10)->getScale(), 1.0f);
            EXPECT_EQ(element(4, 10)->getPosition(), earthAt);
        }
        // The human starts above the background's top edge, clipped away until he moves in.
        if (i == 4) {
            EXPECT_FALSE(shows(5, 11));
        }
        if (i == 5) {
            EXPECT_TRUE(shows(5, 11));
        }
    }

    advanceTo(kStoryEnds - kMargin);
    EXPECT_EQ(currentScene(), SCENE_STORY);
    EXPECT_FALSE(inStore(SAVE_STORY_SEEN));
    advanceTo(kStoryEnds + kMargin);
    EXPECT_EQ(currentScene(), SCENE_LOADING);
    EXPECT_EQ(stored(SAVE_STORY_SEEN), 1);
}

TEST_F(ZQGameStorySceneTest, LetsGoOfItsPicturesAndAnimationWhenItEnds) {
    enterAtFirstStart();
    advanceTo(0.2f);
    ASSERT_NE(stage::SpriteFrameCache::get().spriteFrameByName("pt_part1_bg.png"), nullptr);
    ASSERT_TRUE(stage::ArmatureDataManager::get().isArmatureFileLoaded("gameStory/story_bs.ExportJson"));

    story->storyOvoerCallBack();
    stepFrames(1);

    for (const char* frame : {"pt_part1_bg.png", "pt_part5_bg.png", "pt_zimu10.png", "story_bs_body.png"})
        EXPECT_EQ(stage::SpriteFrameCache::get().spriteFrameByName(frame), nullptr) << frame;
    EXPECT_FALSE(stage::ArmatureDataManager::get().isArmatureFileLoaded("gameStory/story_bs.ExportJson"));
}

TEST_F(ZQGameStorySceneTest, FirstTapShowsTheSkipButtonAndATapBesideItHidesIt) {
    enterAtFirstStart();
    advanceTo(1.0f);

    tap(0, 400, 240);
    EXPECT_TRUE(skipButton()->isVisible());
    tap(0, 100, 100);
    EXPECT_FALSE(skipButton()->isVisible());
    tap(0, 730, 50);  // hidden: the tap only shows it
    EXPECT_TRUE(skipButton()->isVisible());
    advanceTo(2.0f);
    EXPECT_EQ(currentScene(), SCENE_STORY);
}

TEST_F(ZQGameStorySceneTest, SkipAtTheFirstStartMarksTheStorySeenAndOpensLoading) {
    enterAtFirstStart();
    advanceTo(1.0f);
    tap(0, 400, 240);
    tap(0, 770, 65);  // inside the button's box

    // The press animation lasts 0.35 s.
    advanceTo(1.0f + 0.35f - 0.05f);
    EXPECT_EQ(currentScene(), SCENE_STORY);
    advanceTo(1.0f + 0.35f + 0.05f);
    EXPECT_EQ(currentScene(), SCENE_LOADING);
    EXPECT_EQ(stored(SAVE_STORY_SEEN), 1);
}

TEST_F(ZQGameStorySceneTest, OpenedFromTheLobbyItGoesBackToTheLobby) {
    enterFromLobby();
    advanceTo(4.0f);
    tap(0, 400, 240);
    tap(0, 730, 50);
    advanceTo(4.5f);

    EXPECT_EQ(currentScene(), SCENE_START);
    EXPECT_EQ(scenes()->getLasttSceneId(), SCENE_STORY);
    EXPECT_FALSE(inStore(SAVE_STORY_SEEN));
}

TEST_F(ZQGameStorySceneTest, EndsOnlyOnceEvenWhenAskedTwice) {
    enterAtFirstStart();
    advanceTo(1.0f);
    stage::RefPtr<ZQGameStoryScene> keep(story);

    story->storyOvoerCallBack();
    // A second ending (the fade's end, a second skip) would otherwise see the
    // story's own id as the last one and go to the lobby, skipping loading.
    story->storyOvoerCallBack();
    stepFrames(2);

    EXPECT_EQ(currentScene(), SCENE_LOADING);
    EXPECT_EQ(scenes()->getLasttSceneId(), SCENE_STORY);
    EXPECT_EQ(switchedTo, (std::vector<int>{SCENE_SPLASH, SCENE_STORY, SCENE_LOADING}));
}

TEST_F(ZQGameStorySceneTest, SkipTappedTwiceEndsOnce) {
    enterAtFirstStart();
    advanceTo(1.0f);
    tap(0, 400, 240);
    tap(0, 730, 50);
    advanceTo(1.1f);
    tap(0, 730, 50);
    advanceTo(2.0f);

    EXPECT_EQ(currentScene(), SCENE_LOADING);
    EXPECT_EQ(switchedTo, (std::vector<int>{SCENE_SPLASH, SCENE_STORY, SCENE_LOADING}));
}

TEST_F(ZQGameStorySceneTest, WithoutItsPicturesTheStoryStillPlaysToItsEnd) {
    stage::FileUtils::get().setAssetRoot(::testing::TempDir() + "/no-assets-here");
    enterAtFirstStart();

    advanceTo(0.2f);
    EXPECT_EQ(skipButton(), nullptr);
    EXPECT_TRUE(logged("skip button"));
    tap(0, 730, 50);  // nothing to show or hide

    advanceTo(kStoryEnds + kMargin);
    EXPECT_EQ(currentScene(), SCENE_LOADING);
    EXPECT_EQ(stored(SAVE_STORY_SEEN), 1);
}

// The menu music is queued like an effect, so it is dropped while the sound
// service is younger than 200 ms of game clock, as at the first start.
TEST_F(ZQGameStorySceneTest, MenuMusicIsSilentAtTheFirstStartAndPlaysOnceFromTheLobby) {
    auto menuPlays = [] {
        int plays = 0;
        for (const AudioEngine::Record& record : AudioEngine::get().getLog())
            if (record.kind == AudioEngine::RecordKind::PlayMusic && record.file == "sound/menu.ogg") ++plays;
        return plays;
    };

    enterAtFirstStart();
    advanceTo(1.0f);
    EXPECT_EQ(menuPlays(), 0);

    resetGame();
    stage::KeyValueStore::get().useMemory();
    enterFromLobby();
    advanceTo(0.2f);
    // The lobby came 0 s after the sound service: still too early.
    EXPECT_EQ(menuPlays(), 0);

    resetGame();
    stage::KeyValueStore::get().useMemory();
    scenes()->runSceneWithId(SCENE_START, false);
    stepFrames(30);
    scenes()->runSceneWithId(SCENE_STORY, false);
    enterStory();
    advanceTo(0.2f);
    EXPECT_EQ(menuPlays(), 1);
    EXPECT_FALSE(AudioEngine::get().isBackgroundMusicLooping());
}

}  // namespace
