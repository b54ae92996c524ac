// The combo counter: the count of consecutive hits, the panel's slides in and
// out, the hold that ends a combo and the pop of the number.

#include "world/ZQComboLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EffectLayerFixture.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/Sprite.h"

namespace {

using stage::Vec2;
using worldtest::EffectLayerFixture;

class ZQComboLayerTest : public EffectLayerFixture {
protected:
    void SetUp() override {
        EffectLayerFixture::SetUp();
        combo = ZQComboLayer::create();
        ASSERT_NE(combo, nullptr);
        controlLayer->addChild(combo);
    }

    // A hit whose actions take their first step (of 0 s) at `seconds`, counted
    // from the first hit's.
    void hitAt(float seconds) {
        stepFrames(framesUntil(seconds) - 1);
        combo->showCombo(1);
        firstStep();
        frames = static_cast<int>(std::lround(seconds / kFrame));
    }
    void waitUntil(float seconds) {
        stepFrames(framesUntil(seconds));
        frames += framesUntil(seconds);
    }
    int framesUntil(float seconds) const { return static_cast<int>(std::lround(seconds / kFrame)) - frames; }

    std::string shown() const { return combo->getCountLabel()->getString(); }
    Vec2 panelAt() const { return combo->getPanel()->getPosition(); }

    ZQComboLayer* combo = nullptr;
    int frames = 0;  // since the first hit's first step
};

TEST_F(ZQComboLayerTest, StartsHiddenLeftOfTheScreenWithTheCountOnThePanel) {
    EXPECT_FALSE(combo->isShowing());
    EXPECT_EQ(panelAt(), Vec2(-100, 335));
    stage::LabelAtlas* label = combo->getCountLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), combo->getPanel());
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getCharMapFile(), "game/game_lj_0.png");
    EXPECT_EQ(label->getItemWidth(), 26);
    EXPECT_EQ(label->getItemHeight(), 38);
    EXPECT_EQ(label->getStartChar(), '0');
    EXPECT_EQ(label->getPosition(), Vec2(49, combo->getPanel()->getContentSize().height - 34));
    EXPECT_GT(label->getPositionY(), 0);
    EXPECT_FALSE(logged("no combo panel"));
}

TEST_F(ZQComboLayerTest, HitsCountUpThenTheComboSlidesOutAfterTwoAndAHalfQuietSeconds) {
    constexpr float kSliding = 1;  // anywhere between the shown and the hidden point
    struct Step {
        float at;  // seconds after the first hit
        bool hit;
        const char* shown;
        float panelX;
        bool visible;
    } steps[] = {
        {0.0f, true, "1", -100, true},
        {0.15f, false, "1", kSliding, true},
        {0.3f, false, "1", 90, true},
        {1.0f, true, "2", 90, true},
        {2.0f, true, "3", 90, true},
        // 2.5 s after the last hit the panel goes out, 380 points in 0.15 s (from
        // the frame after, where the slide takes its first step).
        {4.5f, false, "3", 90, true},
        {4.6f, false, "3", kSliding, true},
        {4.65f + kFrame, false, "3", -290, false},
        // A hit 3 s after the last one starts again from 1.
        {5.0f, true, "1", -100, true},
        {5.3f, false, "1", 90, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        if (step.hit)
            hitAt(step.at);
        else
            waitUntil(step.at);
        EXPECT_EQ(shown(), step.shown);
        if (step.panelX == kSliding) {
            EXPECT_GT(panelAt().x, -290);
            EXPECT_LT(panelAt().x, 90);
        } else {
            EXPECT_NEAR(panelAt().x, step.panelX, 0.01);
        }
        EXPECT_FLOAT_EQ(panelAt().y, 335);
        EXPECT_EQ(combo->isVisible(), step.visible);
    }
}

TEST_F(ZQComboLayerTest, AHitDuringTheSlideOutStartsANewComboFromTheStartPoint) {
    hitAt(0);
    hitAt(1);
    EXPECT_EQ(combo->getCount(), 2);
    // The hold of the last hit ends at 3.5 s; 0.1 s into the slide-out:
    waitUntil(3.6f);
    EXPECT_FALSE(combo->isShowing());
    EXPECT_LT(panelAt().x, 90);
    EXPECT_GT(panelAt().x, -290);

    combo->showCombo(5);
    EXPECT_EQ(shown(), "1");
    EXPECT_TRUE(combo->isShowing());
    EXPECT_EQ(panelAt(), Vec2(-100, 335));
    firstStep();
    // The slide-out was stopped: the panel goes in and the layer stays visible.
    advance(0.3f);
    EXPECT_EQ(panelAt(), Vec2(90, 335));
    advance(1.0f);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(panelAt(), Vec2(90, 335));
}

TEST_F(ZQComboLayerTest, TheNumberPopsOnEveryHitButTheFirst) {
    stage::LabelAtlas* label = combo->getCountLabel();
    hitAt(0);
    advance(0.1f);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);

    hitAt(0.5f);
    advance(0.1f);
    EXPECT_NEAR(label->getScale(), 1.45f, 0.01);
    advance(0.07f);
    EXPECT_NEAR(label->getScale(), 1.0f, 0.01);

    // A hit in the middle of a pop starts a new one.
    combo->showCombo(3);
    firstStep();
    advance(0.05f);
    combo->showCombo(1);
    firstStep();
    advance(0.1f);
    EXPECT_NEAR(label->getScale(), 1.45f, 0.01);
    advance(0.07f);
    EXPECT_NEAR(label->getScale(), 1.0f, 0.01);
    EXPECT_EQ(shown(), "6");
}

TEST_F(ZQComboLayerTest, AFrozenRunHoldsTheCombo) {
    hitAt(0);
    controlLayer->onExit();
    advance(5.0f);
    controlLayer->onEnter();
    EXPECT_TRUE(combo->isShowing());
    advance(2.4f);
    EXPECT_TRUE(combo->isShowing());
    EXPECT_EQ(panelAt(), Vec2(90, 335));
    advance(0.3f);
    EXPECT_FALSE(combo->isVisible());
}

}  // namespace
