// The story intro: how it is built, the timing of its seven boards, the skip
// button, its two endings and the resources it lets go of.

#include "app/ZQGameStoryScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/DesignCoordinates.h"
#include "app/StoryBoardTable.h"
#include "stage/audio/AudioEngine.h"
#include "stage/media/ClippingNode.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "support/AppScenesFixture.h"

namespace {

using appscenes::AppScenesFixture;
using stage::AudioEngine;
using stage::Node;
using stage::Vec2;

// Played through, the story lasts 22.95 s of game clock from entering the scene:
// 0.1 s to build, 0.5 s to the first board, each board's script, 1.0 s of fade.
constexpr float kFirstBoardCall = 0.6f;
// From each board's call to the call of the next (after board 6: the fade).
constexpr float kBoardLengths[kStoryBoardCount] = {2.75f, 3.1f, 2.0f, 3.0f, 3.5f, 3.4f, 3.6f};
constexpr float kStoryEnds = 22.95f;
// For a coarse look at the end: each link of the chain may come a frame late.
constexpr float kMargin = 0.2f;
// A callback that starts new actions may take effect a frame late; the script's
// times are at least 0.05 s apart, so a wrong time still falls outside this.
constexpr float kTolerance = 2.5f / 70;

// What a scripted node of a board does, from when to when after the board's call.
enum class Change { FadeIn, Move, Rotate, Shake, Restart, Equip };
struct ScriptStep {
    int board;
    int id;
    Change change;
    float start;
    float end;
};
const ScriptStep kScript[] = {
    {0, 0, Change::Rotate, 0.2f, 2.4f},   {0, 24, Change::FadeIn, 0.4f, 0.75f},
    {1, 1, Change::Move, 0.2f, 0.5f},     {1, 25, Change::FadeIn, 0.5f, 0.65f},
    {1, 26, Change::FadeIn, 0.75f, 1.1f}, {2, 3, Change::Move, 0.2f, 0.5f},
    {2, 5, Change::Restart, 0.5f, 0.5f},  {2, 27, Change::FadeIn, 1.0f, 1.2f},
    {3, 8, Change::Restart, 0.3f, 0.3f},  {3, 9, Change::Restart, 0.3f, 0.3f},
    {3, 28, Change::FadeIn, 0.6f, 0.7f},  {3, 29, Change::FadeIn, 0.8f, 1.0f},
    {4, 10, Change::Shake, 0.5f, 1.5f},   {4, 30, Change::FadeIn, 0.6f, 0.6f},
    {4, 30, Change::Shake, 0.6f, 1.3f},   {4, 31, Change::FadeIn, 1.3f, 1.5f},
    {5, 11, Change::Move, 0.2f, 0.4f},    {5, 13, Change::Move, 0.4f, 0.6f},
    {5, 15, Change::Move, 0.6f, 0.8f},    {5, 17, Change::Move, 0.8f, 1.0f},
    {5, 19, Change::Move, 1.0f, 1.2f},    {5, 32, Change::FadeIn, 1.2f, 1.4f},
    {6, 21, Change::Move, 0.2f, 0.4f},    {6, 21, Change::Equip, 0.9f, 0.9f},
    {6, 33, Change::FadeIn, 0.4f, 0.6f},  {6, 23, Change::Shake, 1.1f, 1.8f},
};
enum class Phase { Before, Started, Ending, Done };
struct Checkpoint {
    float at;
    std::function<void()> expect;
};

// What each board's background holds, in the order added.
enum class Source { Frame, Particles, Armature, Image };
struct BoardElement {
    int id;  // also the tag; the speed lines have none
    Source source;
    const char* name;
};
const std::vector<BoardElement> kBoardElements[kStoryBoardCount] = {
    {{0, Source::Frame, "pt_part1_earth.png"}, {24, Source::Frame, "pt_zimu1.png"}},
    {{1, Source::Frame, "pt_part2_boss.png"},
     {25, Source::Frame, "pt_zimu2.png"},
     {26, Source::Frame, "pt_zimu3.png"}},
    {{3, Source::Frame, "pt_part3_hand.png"},
     {5, Source::Particles, "lz/sfesr3.plist"},
     {27, Source::Frame, "pt_zimu4.png"}},
    {{6, Source::Frame, "pt_part4_earth.png"},
     {7, Source::Frame, "pt_part4_boss1.png"},
     {8, Source::Particles, "lz/sfesr4.plist"},
     {9, Source::Particles, "lz/sfesr5.plist"},
     {28, Source::Frame, "pt_zimu5.png"},
     {29, Source::Frame, "pt_zimu6.png"}},
    {{10, Source::Frame, "pt_part5_earth.png"},
     {30, Source::Frame, "pt_zimu7.png"},
     {31, Source::Frame, "pt_zimu8.png"}},
    {{11, Source::Frame, "pt_part6_human.png"},
     {13, Source::Frame, "pt_part6_monster4.png"},
     {15, Source::Frame, "pt_part6_monster3.png"},
     {17, Source::Frame, "pt_part6_monster.png"},
     {19, Source::Frame, "pt_part6_monster2.png"},
     {32, Source::Frame, "pt_zimu9.png"}},
    {{21, Source::Armature, "story_bs"},
     {stage::kNoTag, Source::Particles, "lz/lz_szspeed.plist"},
     {23, Source::Image, "gameStory/pt_part7_bianshen.png"},
     {33, Source::Frame, "pt_zimu10.png"}},
};

bool displays(const Node* node, const std::string& frameName) {
    const auto* sprite = dynamic_cast<const stage::Sprite*>(node);
    return sprite != nullptr &&
           sprite->isFrameDisplayed(stage::SpriteFrameCache::get().spriteFrameByName(frameName));
}

bool isMadeFrom(const Node* node, const BoardElement& want) {
    switch (want.source) {
        case Source::Frame:
            return displays(node, want.name);
        case Source::Particles: {
            const auto* particles = dynamic_cast<const stage::ParticleSystem*>(node);
            return particles != nullptr && particles->getListFile() == want.name;
        }
        case Source::Armature: {
            const auto* armature = dynamic_cast<const stage::Armature*>(node);
            return armature != nullptr && armature->getArmatureName() == want.name;
        }
        case Source::Image: {
            const auto* sprite = dynamic_cast<const stage::Sprite*>(node);
            return sprite != nullptr && sprite->getTexture() != nullptr &&
                   sprite->getTexture() == stage::TextureCache::get().getTextureForKey(want.name);
        }
    }
    return false;
}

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

    // The state of a scripted node before its step, just after it started, just
    // before its end and once it is done.
    void expectStep(const ScriptStep& step, Phase phase) const {
        Node* node = element(step.board, step.id);
        SCOPED_TRACE(testing::Message() << "board " << step.board << ", element " << step.id << ", phase "
                                        << static_cast<int>(phase));
        const Vec2 placed = psPosToNode(kStoryElementPoints[step.id], node->getParent());
        switch (step.change) {
            case Change::Shake: {
                const bool shaking = phase == Phase::Started || phase == Phase::Ending;
                EXPECT_FLOAT_EQ(node->getScale(), shaking ? 1.08f : 1.0f);
                // The shake puts the node back where it stood.
                if (phase == Phase::Done) {
                    EXPECT_EQ(node->getPosition(), placed);
                }
                return;
            }
            case Change::Restart: {
                auto* particles = dynamic_cast<stage::ParticleSystem*>(node);
                ASSERT_NE(particles, nullptr);
                const bool justRestarted = particles->isActive() && particles->getElapsed() < 2 * kTolerance;
                EXPECT_EQ(justRestarted, phase != Phase::Before);
                return;
            }
            case Change::Equip: {
                auto* armature = dynamic_cast<stage::Armature*>(node);
                ASSERT_NE(armature, nullptr);
                EXPECT_EQ(armature->getAnimation()->getCurrentMovementID() == "equip",
                          phase != Phase::Before);
                return;
            }
            default:
                break;
        }
        // Fades, moves and the turn: how far along they are, 0 to 1.
        float progress = 0;
        if (step.change == Change::FadeIn) progress = node->getOpacity() / 255.0f;
        if (step.change == Change::Rotate) progress = node->getRotation() / 30;
        if (step.change == Change::Move) {
            const Vec2 target = psPosToNode(kStoryElementPoints[step.id + 1], node->getParent());
            progress = 1 - node->getPosition().distance(target) / placed.distance(target);
        }
        switch (phase) {
            case Phase::Before:
                EXPECT_FLOAT_EQ(progress, 0);
                break;
            case Phase::Started:
                EXPECT_GT(progress, 0);
                break;
            case Phase::Ending:
                EXPECT_LT(progress, 1);
                break;
            case Phase::Done:
                // The boss of board 1 has begun to bob by then.
                EXPECT_NEAR(progress, 1, 0.02);
                break;
        }
    }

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

TEST_F(ZQGameStorySceneTest, PlacesEveryPictureOfEveryBoardInItsOrder) {
    enterAtFirstStart();
    advanceTo(0.15f);

    for (int i = 0; i < kStoryBoardCount; ++i) {
        const std::string number = std::to_string(i + 1);
        auto* frame = dynamic_cast<stage::Sprite*>(board(i));
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_TRUE(displays(frame, "pt_part" + number + "_bg_rect.png")) << i;
        stage::ClippingNode* clip = clipOf(frame);
        EXPECT_TRUE(displays(clip->getStencil(), "pt_part" + number + "_bg.png")) << i;
        auto* background =
            dynamic_cast<stage::Sprite*>(clip->getChildByTag(ZQGameStoryScene::kBoardContentTag));
        ASSERT_NE(background, nullptr) << i;
        EXPECT_TRUE(displays(background, "pt_part" + number + "_bg.png")) << i;

        const std::vector<BoardElement>& expected = kBoardElements[i];
        const std::vector<Node*>& children = background->getChildren();
        ASSERT_EQ(children.size(), expected.size()) << i;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const BoardElement& want = expected[k];
            Node* got = children[k];
            SCOPED_TRACE(testing::Message() << "board " << i << ", element " << want.id);
            EXPECT_EQ(got->getTag(), want.id);
            EXPECT_EQ(got->getLocalZOrder(), 0);
            EXPECT_TRUE(isMadeFrom(got, want));
            if (want.id == stage::kNoTag) {
                // The speed lines stand in the background's own space, turned by 90 degrees.
                const stage::Size size = background->getContentSize();
                EXPECT_EQ(got->getPosition(), Vec2(size.width / 2 - 350, size.height / 2 - 100));
                EXPECT_FLOAT_EQ(got->getRotation(), 90);
            } else {
                EXPECT_EQ(got->getPosition(), psPosToNode(kStoryElementPoints[want.id], background));
            }
        }
    }
}

TEST_F(ZQGameStorySceneTest, RunsEachBoardsScriptOnTimeAndEndsInLoadingAtTheFirstStart) {
    enterAtFirstStart();
    float call = 0;
    for (int i = 0; i < kStoryBoardCount; ++i) {
        const float expectedCall = i == 0 ? kFirstBoardCall : call + kBoardLengths[i - 1];
        while (story->getBoardCounter() <= i && now < expectedCall + 1.0f)
            advanceTo(now + kFrame);
        ASSERT_EQ(story->getBoardCounter(), i + 1) << "board " << i << " never started";
        call = now;
        EXPECT_NEAR(call, expectedCall, kTolerance) << "board " << i;

        std::vector<Checkpoint> checks;
        for (const ScriptStep& step : kScript) {
            if (step.board != i) continue;
            checks.push_back(
                {call + step.start - kTolerance, [this, step] { expectStep(step, Phase::Before); }});
            checks.push_back(
                {call + step.start + kTolerance, [this, step] { expectStep(step, Phase::Started); }});
            if (step.end - step.start > 2 * kTolerance)
                checks.push_back(
                    {call + step.end - kTolerance, [this, step] { expectStep(step, Phase::Ending); }});
            checks.push_back({call + step.end + kTolerance, [this, step] { expectStep(step, Phase::Done); }});
        }
        // Every board takes 0.2 s to arrive; board 4 first waits 0.3 s while the
        // first board layer leaves to the left.
        const float lead = i == 4 ? 0.3f : 0.0f;
        const Vec2 end = psPosToWorld(kStoryBoardTable[i].end);
        checks.push_back({call + 2 * lead + 0.2f - kTolerance, [this, i, end] {
                              EXPECT_NE(board(i)->getPosition(), end) << "board " << i << " arrived early";
                          }});
        checks.push_back({call + 2 * lead + 0.2f + kTolerance, [this, i, end] {
                              EXPECT_EQ(board(i)->getPosition(), end) << "board " << i << " not arrived";
                          }});
        if (i == 4) {
            Node* firstLayer = story->getChildByTag(ZQGameStoryScene::kFirstBoardLayerTag);
            checks.push_back({call + lead - kTolerance, [this, firstLayer] {
                                  EXPECT_EQ(board(4)->getPosition(), psPosToWorld(kStoryBoardTable[4].start));
                                  EXPECT_GT(firstLayer->getPositionX(), -800);
                              }});
            checks.push_back({call + lead + kTolerance,
                              [firstLayer] { EXPECT_FLOAT_EQ(firstLayer->getPositionX(), -800); }});
            // The human starts above the background's top edge, clipped away until he moves in.
            checks.push_back({call, [this] { EXPECT_FALSE(shows(5, 11)); }});
        }
        if (i == 1) {
            // The boss bobs three times and rests at its target 2.3 s after the call.
            checks.push_back({call + 2.3f - kTolerance,
                              [this] { EXPECT_GT(element(1, 1)->getNumberOfRunningActions(), 0u); }});
            checks.push_back({call + 2.3f + kTolerance, [this] {
                                  EXPECT_EQ(element(1, 1)->getNumberOfRunningActions(), 0u);
                                  EXPECT_EQ(element(1, 1)->getPosition(),
                                            psPosToNode(kStoryElementPoints[2], element(1, 1)->getParent()));
                              }});
        }
        if (i == 5) checks.push_back({call + 0.4f + kTolerance, [this] { EXPECT_TRUE(shows(5, 11)); }});

        std::stable_sort(checks.begin(), checks.end(),
                         [](const Checkpoint& a, const Checkpoint& b) { return a.at < b.at; });
        for (const Checkpoint& check : checks) {
            advanceTo(check.at);
            check.expect();
        }
    }

    // After the last board: a fade to black of 1.0 s, then loading.
    Node* fade = story->getChildByTag(ZQGameStoryScene::kFadeLayerTag);
    const float fadeStarts = call + kBoardLengths[kStoryBoardCount - 1];
    advanceTo(fadeStarts - kTolerance);
    EXPECT_EQ(fade->getOpacity(), 0);
    // Half way through the fade, half black.
    advanceTo(fadeStarts + 0.5f);
    EXPECT_NEAR(fade->getOpacity(), 127.5, 8);
    advanceTo(fadeStarts + 1.0f - kTolerance);
    EXPECT_EQ(currentScene(), SCENE_STORY);
    EXPECT_FALSE(inStore(SAVE_STORY_SEEN));
    advanceTo(fadeStarts + 1.0f + kTolerance);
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

    freshStart();
    enterFromLobby();
    advanceTo(0.2f);
    // The lobby came 0 s after the sound service: still too early.
    EXPECT_EQ(menuPlays(), 0);

    freshStart();
    scenes()->runSceneWithId(SCENE_START, false);
    stepFrames(30);
    scenes()->runSceneWithId(SCENE_STORY, false);
    enterStory();
    advanceTo(0.2f);
    EXPECT_EQ(menuPlays(), 1);
    EXPECT_FALSE(AudioEngine::get().isBackgroundMusicLooping());
}

}  // namespace
