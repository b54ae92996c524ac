/*
 * Checks that a sprite takes its size, texture rect and offset from its frame, and that changing
 * the picture leaves the rest of the node alone. The fixture loads a sheet with two frames into
 * the shared SpriteFrameCache, from which the tests fetch frames by name. The sprites are then
 * created, given another frame or given another texture, and failed lookups are tried on both the
 * create functions and the setters.
 */
#include "stage/media/Sprite.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "stage/core/Scene.h"

namespace stage {
namespace {

using testing::MediaTest;

// Counts its own timer, to show that swapping frames keeps the node's timers.
class TickingSprite : public Sprite {
public:
    // The sprite is created empty and gets its picture through setDisplayFrame, the same call the
    // swapping test later uses with null.
    static TickingSprite* make(SpriteFrame* frame) {
        auto* sprite = createObject<TickingSprite>();
        sprite->setDisplayFrame(frame);
        return sprite;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

class SpriteTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        addFile("hero/hero.png", testing::patternPng(40, 20));
        // The two frames lie side by side, 18 + 22 = 40 across the picture, and differ in rect,
        // offset and original size, so a swap that misses one of them is noticed.
        addFile("hero/hero.plist", testing::sheetList({{"run_0.png", "{{0,0},{18,20}}", "{-1,0}", "{20,22}"},
                                                       {"run_1.png", "{{18,0},{22,20}}", "{1,0}", "{24,26}"}},
                                                      "hero.png"));
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its frames.
        ASSERT_TRUE(SpriteFrameCache::get().addSpriteFramesWithFile("hero/hero.plist"));
    }

    // Gives null for an unknown name, which one test uses to pass a null frame.
    static SpriteFrame* frame(const char* name) { return SpriteFrameCache::get().spriteFrameByName(name); }
};

TEST_F(SpriteTest, ContentSizeIsTheFramesOriginalSizeAndTheAnchorIsTheCentre) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("run_0.png");

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 22));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getSpriteFrame(), frame("run_0.png"));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 18, 20));
    EXPECT_EQ(sprite->getFrameOffset(), Vec2(-1, 0));
    sprite->setPosition(100, 50);
    // With the centre anchor the corner is half the content size away: 100 - 10 = 90 and 50 - 11 =
    // 39.
    EXPECT_EQ(sprite->boundingBox(), Rect(90, 39, 20, 22));
}

TEST_F(SpriteTest, MissingOrNullFrameGivesNullAndTheCreatorsLogLine) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("run_9.png"), nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: run_9.png"));

    const char* nullName = nullptr;
    EXPECT_EQ(Sprite::createWithSpriteFrameName(nullName), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(frame("absent.png")), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
}

TEST_F(SpriteTest, FromAFileItShowsTheWholePicture) {
    Sprite* sprite = Sprite::create("hero/hero.png");

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 20));
    EXPECT_EQ(sprite->getTexture(), TextureCache::get().getTextureForKey("hero/hero.png"));
    // A sprite made from a plain picture also has a frame, so callers of getSpriteFrame need no
    // special case for it.
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
}

TEST_F(SpriteTest, SwappingTheFrameKeepsNodeParentPositionTimersAndFlags) {
    Scene* scene = Scene::create();
    runScene(scene);
    TickingSprite* sprite = TickingSprite::make(frame("run_0.png"));
    sprite->setPosition(30, 40);
    sprite->setTag(7);
    sprite->setFlipX(true);
    sprite->setBlendFunc(BlendFunc::additive());
    sprite->setOpacity(128);
    sprite->setColor(Color3B{255, 255, 0});
    scene->addChild(sprite, 3);
    // The timer advances only while the sprite is in the running scene, so addChild comes before
    // the frames are stepped.
    sprite->schedule(&TickingSprite::tick);
    stepFrames(2);
    // Taken just before the swap. The later check then depends only on the two frames stepped
    // after it, not on when the first tick fell.
    const int ticksBefore = sprite->ticks;

    sprite->setSpriteFrame("run_1.png");
    stepFrames(2);

    EXPECT_EQ(sprite->getSpriteFrame(), frame("run_1.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(24, 26));
    EXPECT_EQ(sprite->getTextureRect(), Rect(18, 0, 22, 20));
    EXPECT_EQ(sprite->getParent(), scene);
    EXPECT_EQ(sprite->getPosition(), Vec2(30, 40));
    EXPECT_EQ(sprite->getTag(), 7);
    EXPECT_EQ(sprite->getLocalZOrder(), 3);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), (Color3B{255, 255, 0}));
    // Exactly two more ticks: the timer was neither dropped nor scheduled a second time.
    EXPECT_EQ(sprite->ticks, ticksBefore + 2);

    // A missing name or a null frame leaves the sprite as it was.
    sprite->setSpriteFrame("run_9.png");
    sprite->setDisplayFrame(nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("run_1.png"));
    EXPECT_TRUE(logged("Invalid spriteFrameName: run_9.png"));
}

// The sprite starts on an 18 × 20 part of the hero sheet. If the old rect stayed, the new 50 × 10
// picture would be cut with numbers that belong to another texture.
TEST_F(SpriteTest, ReplacingTheTextureResetsTheRectToTheWholePicture) {
    addFile("ui/wide.png", testing::patternPng(50, 10));
    Sprite* sprite = Sprite::createWithSpriteFrameName("run_0.png");
    ASSERT_NE(sprite, nullptr);

    sprite->setTexture("ui/wide.png");

    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 50, 10));
    EXPECT_EQ(sprite->getContentSize(), Size(50, 10));
    EXPECT_EQ(sprite->getTexture()->getContentSize(), Size(50, 10));
    EXPECT_FALSE(sprite->isTextureRectRotated());

    // An unreadable file keeps the current picture.
    sprite->setTexture("ui/absent.png");
    EXPECT_EQ(sprite->getContentSize(), Size(50, 10));
    EXPECT_TRUE(logged("ui/absent.png"));
}

}  // namespace
}  // namespace stage
