/*
 * Checks a progress timer built over a 200 × 10 picture: how its percentage is clamped, what it
 * takes from its sprite, which rectangle a bar shows, and how actions move the percentage. The
 * fixture registers the picture before each test, since the sprites are created from it by name.
 * Tests of plain values need no scene, while the tests with actions put the timer into a running
 * scene and advance it with stepFrames.
 */
#include "stage/media/ProgressTimer.h"

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "stage/actions/Actions.h"
#include "stage/core/Scene.h"
#include "stage/media/ProgressTo.h"

namespace stage {
namespace {

using testing::MediaTest;

class ProgressTimerTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // At this size one percent is 2 units of width or 0.1 of height, which is where the
        // expected rectangles below come from.
        addFile("game/bar.png", testing::patternPng(200, 10));
    }

    static ProgressTimer* bar(Vec2 midpoint, Vec2 rate) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::create("game/bar.png"));
        timer->setType(ProgressTimerType::Bar);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        return timer;
    }
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndReadBackClamped) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("game/bar.png"));
    ASSERT_NE(timer, nullptr);
    struct Case {
        float set;
        float read;
    };
    // The 99.5 case shows that a fraction inside the range survives and is not rounded to a whole
    // percent.
    const Case cases[] = {{50, 50}, {100, 100}, {130, 100}, {0, 0}, {-20, 0}, {99.5f, 99.5f}};
    for (const Case& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_FLOAT_EQ(timer->getPercentage(), c.read) << c.set;
    }
}

TEST_F(ProgressTimerTest, ItHasTheSpritesSizeAndIsANodeLikeAnyOther) {
    Sprite* sprite = Sprite::create("game/bar.png");
    ProgressTimer* timer = ProgressTimer::create(sprite);
    ASSERT_NE(timer, nullptr);

    EXPECT_EQ(timer->getSprite(), sprite);
    EXPECT_EQ(timer->getContentSize(), Size(200, 10));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getType(), ProgressTimerType::Radial);
    timer->setRotation(180);
    timer->setOpacity(90);
    EXPECT_FLOAT_EQ(timer->getRotation(), 180);
    // The opacity was set on the timer alone, so this proves that it is handed on to the sprite.
    EXPECT_EQ(sprite->getOpacity(), 90);
    // Without a sprite there is no timer: create answers null, so a caller has to check the
    // result.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, BarShowsThePartItsMidpointAndRateSelect) {
    struct Case {
        const char* what;
        Vec2 midpoint;
        Vec2 rate;
        float percent;
        Rect shown;
    };
    // The midpoint is the place the bar grows from, and the rate picks the axis that changes; an
    // axis with rate 0 keeps its full extent, so a midpoint y of 1 makes no difference to a
    // horizontal bar. From the right, 25 percent of 200 is 50, which starts at 200 − 50 = 150. At
    // 0 percent the whole rectangle is zero, its height included.
    const Case cases[] = {
        {"from the left, half", {0, 0}, {1, 0}, 50, {0, 0, 100, 10}},
        {"from the left, full", {0, 0}, {1, 0}, 100, {0, 0, 200, 10}},
        {"from the left, empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 0}},
        {"from the left at the top", {0, 1}, {1, 0}, 25, {0, 0, 50, 10}},
        {"from the bottom up", {0.5f, 0}, {0, 1}, 40, {0, 0, 200, 4}},
        {"from the right", {1, 0}, {1, 0}, 25, {150, 0, 50, 10}},
    };
    for (const Case& c : cases) {
        ProgressTimer* timer = bar(c.midpoint, c.rate);
        timer->setPercentage(c.percent);
        const Rect shown = timer->getBarShownRect();
        EXPECT_NEAR(shown.origin.x, c.shown.origin.x, 1e-3) << c.what;
        EXPECT_NEAR(shown.origin.y, c.shown.origin.y, 1e-3) << c.what;
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-3) << c.what;
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-3) << c.what;
    }
}

TEST_F(ProgressTimerTest, ProgressToStartsFromTheCurrentPercentage) {
    Scene* scene = Scene::create();
    runScene(scene);
    ProgressTimer* timer = bar({0, 0}, {1, 0});
    scene->addChild(timer);
    timer->setPercentage(40);

    timer->runAction(ProgressTo::create(1.0f, 100));
    // A frame of zero length leaves the percentage at its start. Half the duration then covers
    // half of the 60 still to go: 40 + 30 = 70.
    stepFrames(1, 0.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40);
    stepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70);
    stepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);

    // A pause keeps the progress made; the rest runs after the resume.
    timer->runAction(ProgressFromTo::create(1.0f, 0, 50));
    stepFrames(1, 0.0f);
    stepFrames(1, 0.5f);
    timer->pauseTimersAndActions();
    // These 1.5 seconds are longer than the half second the action has left, so it would end at 50
    // if the pause did not hold it at 25.
    stepFrames(3, 0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 25);
    timer->resumeTimersAndActions();
    stepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
    // A finished action no longer counts as running on its node.
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, ProgressBeyondTheRangeEndsClamped) {
    Scene* scene = Scene::create();
    runScene(scene);
    ProgressTimer* timer = bar({0, 0}, {1, 0});
    scene->addChild(timer);

    timer->runAction(ProgressTo::create(0.2f, 150));
    // Three frames of 0.1 cover the whole 0.2 seconds, so the value read is the one the action
    // ends on: 150, clamped to 100.
    stepFrames(3, 0.1f);

    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
}

}  // namespace
}  // namespace stage
