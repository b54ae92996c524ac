/*
 * Sprite frames are cut from a small sheet, built into animations and played on sprites by
 * stepping the scene frame by frame. The sheet must be loaded before frames are looked up by name,
 * and an action's first step shows the animation at 0 s. Other tests cover names that are missing,
 * the cache that keeps animations under a name, and nodes that cannot show a picture.
 */
#include "stage/media/Animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "stage/core/Scene.h"
#include "stage/media/Sprite.h"

namespace stage {
namespace {

using testing::MediaTest;

class AnimateTest : public MediaTest {
protected:
    // Every frame is a 10 × 10 cut, but the original sizes run from 10 to 13, so a sprite's
    // content size tells which frame it shows.
    void SetUp() override {
        MediaTest::SetUp();
        addFile("fx/coin.png", testing::patternPng(40, 10));
        addFile("fx/coin.plist", testing::sheetList({{"coin_0.png", "{{0,0},{10,10}}", "{0,0}", "{10,10}"},
                                                     {"coin_1.png", "{{10,0},{10,10}}", "{0,0}", "{11,11}"},
                                                     {"coin_2.png", "{{20,0},{10,10}}", "{0,0}", "{12,12}"},
                                                     {"coin_3.png", "{{30,0},{10,10}}", "{0,0}", "{13,13}"}},
                                                    "coin.png"));
        ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("fx/coin.plist"));
        scene_ = Scene::create();
        runScene(scene_);
    }

    static SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::get().spriteFrameByName(name);
    }

    // The frame names a sprite shows, one entry per frame stepped.
    std::vector<std::string> play(Animation* animation, int frames, float dt) {
        // The sprite starts on the last frame, so seeing coin_0 after the first step proves that
        // the action set it.
        Sprite* sprite = Sprite::createWithSpriteFrameName("coin_3.png");
        scene_->addChild(sprite);
        sprite->runAction(Animate::create(animation));
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1, dt);
            shown.push_back(sprite->getSpriteFrame()->getName());
        }
        return shown;
    }

    Scene* scene_ = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameOnceInOrderAndTheLastOneStays) {
    Animation* animation = Animation::createWithSpriteFrameNames(
        {"coin_0.png", "coin_1.png", "coin_2.png", "coin_3.png"}, 0.05f);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), 0.2f);

    // The first pass starts the action at 0 s; each later 0.05 s step moves one frame on.
    const std::vector<std::string> shown = play(animation, 7, 0.05f);

    // The steps fall at 0, 0.05, 0.10 and 0.15 s, one for each frame. The action ends at 0.2 s
    // without restoring the picture the sprite had before.
    const std::vector<std::string> expected = {"coin_0.png", "coin_1.png", "coin_2.png", "coin_3.png",
                                               "coin_3.png", "coin_3.png", "coin_3.png"};
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimateTest, ContentSizeFollowsTheShownFrame) {
    Animation* animation = Animation::createWithSpriteFrameNames({"coin_0.png", "coin_2.png"}, 0.1f);
    Sprite* sprite = Sprite::createWithSpriteFrameName("coin_3.png");
    scene_->addChild(sprite);
    sprite->runAction(Animate::create(animation));

    // A step of no length starts the action and shows its first frame without using up any of its
    // 0.2 s.
    stepFrames(1, 0.0f);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    // 0.1 s is half of the duration, which is where the second of two frames begins.
    stepFrames(1, 0.1f);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
    stepFrames(3, 0.1f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("coin_2.png"));
}

// A skipped name takes up no time: two of the four names are found, so the duration is 2 × 0.1 s
// and coin_2 follows coin_0 directly.
TEST_F(AnimateTest, MissingFramesAreSkippedWithALogLine) {
    Animation* animation =
        Animation::createWithSpriteFrameNames({"coin_0.png", "gone_1.png", "coin_2.png", "gone_3.png"}, 0.1f);

    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrameCount(), 2u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
    EXPECT_TRUE(logged("gone_1.png"));
    EXPECT_TRUE(logged("gone_3.png"));
    EXPECT_EQ(play(animation, 3, 0.1f), (std::vector<std::string>{"coin_0.png", "coin_2.png", "coin_2.png"}));
}

// Having nothing to show gives null at each level, and Animate accepts that null and passes it on,
// so a chain of the two calls needs one check at the end.
TEST_F(AnimateTest, AnimationWithNoFrameLeftIsNotBuilt) {
    EXPECT_EQ(Animation::createWithSpriteFrameNames({"gone_0.png", "gone_1.png"}, 0.1f), nullptr);
    EXPECT_EQ(Animation::createWithSpriteFrameNames({}, 0.1f), nullptr);
    EXPECT_EQ(Animation::createWithSpriteFrames({nullptr}, 0.1f), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

// The animation holds its own references to its frames, and through them the texture, so removing
// the sheet takes away the lookup by name and nothing the animation needs.
TEST_F(AnimateTest, CachedAnimationKeepsItsFramesAfterTheirSheetLeft) {
    AnimationCache::get().addAnimation(
        Animation::createWithSpriteFrameNames({"coin_1.png", "coin_2.png"}, 0.1f), "spin");

    SpriteFrameCache::get().removeSpriteFramesFromFile("fx/coin.plist");
    // A frame passes so that objects released by the removal are really gone before the cache is
    // asked.
    stepFrames(1);

    Animation* spin = AnimationCache::get().animationByName("spin");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->getFrameCount(), 2u);
    EXPECT_EQ(spin->getFrames()[1]->getOriginalSize(), Size(12, 12));
    ASSERT_NE(spin->getFrames()[1]->getTexture(), nullptr);
    // Still playable on a sprite made before the sheet went.
    Sprite* sprite = Sprite::createWithSpriteFrame(spin->getFrames()[0].get());
    scene_->addChild(sprite);
    sprite->runAction(Animate::create(spin));
    // The steps land at 0, 0.1 and 0.2 s, so the action has finished and the second frame stays.
    stepFrames(3, 0.1f);
    EXPECT_EQ(sprite->getSpriteFrame(), spin->getFrames()[1].get());
}

TEST_F(AnimateTest, CacheReplacesByNameAndGivesNullWhenAbsent) {
    Animation* first = Animation::createWithSpriteFrameNames({"coin_0.png"}, 0.1f);
    Animation* second = Animation::createWithSpriteFrameNames({"coin_1.png"}, 0.2f);
    AnimationCache::get().addAnimation(first, "coin");
    AnimationCache::get().addAnimation(second, "coin");

    EXPECT_EQ(AnimationCache::get().animationByName("coin"), second);
    EXPECT_EQ(AnimationCache::get().animationByName("other"), nullptr);
    // A typed variable makes the argument a C string that is null, rather than a bare nullptr.
    const char* nullName = nullptr;
    EXPECT_EQ(AnimationCache::get().animationByName(nullName), nullptr);
    // Each request gets an action of its own.
    Animate* a = Animate::create(AnimationCache::get().animationByName("coin"));
    Animate* b = Animate::create(AnimationCache::get().animationByName("coin"));
    // The cache hands out one shared animation, but progress belongs to the action, so two sprites
    // can play it independently.
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.2f);
}

// The action still runs out its 0.1 s and is removed as usual; the node is left alone and the log
// says why.
TEST_F(AnimateTest, OnANodeThatIsNotASpriteNothingHappens) {
    Node* plain = Node::create();
    scene_->addChild(plain);
    plain->runAction(Animate::create(Animation::createWithSpriteFrameNames({"coin_0.png"}, 0.1f)));

    stepFrames(3, 0.1f);

    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(logged("not a sprite"));
}

}  // namespace
}  // namespace stage
