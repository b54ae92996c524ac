/*
 * Checks a menu button built from sprites: the tint and glow of its pressed look, the random value
 * used up in making it, the choice of blend mode, and what a press and a release do. The fixture's
 * button reports each click by adding its sender to pressedBy, and it must be in a running scene
 * before touches can reach it. Click sounds are only queued by a touch, so the tests pump the
 * queue with playSoundInArray before looking at the played effects. GameRandom is shared state, so
 * tests that depend on a draw seed or script it first.
 */
#include "app/ZQMenuItemSprite.h"

#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/media/Sprite.h"
#include "stage/platform/GameRandom.h"
#include "stage/ui/Menu.h"
#include "support/AppWidgetFixture.h"

namespace {

using stage::BlendFunc;
using stage::GameRandom;
using stage::Sprite;

constexpr const char* kPicture = "jifei/start_jh_qd.png";
constexpr stage::Color3B kTint{254, 230, 200};

class ZQMenuItemSpriteTest : public apptest::AppWidgetFixture {
protected:
    // A running scene with one menu at the origin holding the button at (400, 240).
    void showInMenu(ZQMenuItemSprite* button) {
        button->setPosition(400, 240);
        stage::Menu* menu = stage::Menu::create(button);
        // With the menu at the origin, the button's position is also its touch position, which is
        // why the tests can press at (400, 240) directly.
        menu->setPosition(0, 0);
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(menu);
        runScene(scene);
    }

    ZQMenuItemSprite* makeButton(Sprite* normal, Sprite* selected) {
        return ZQMenuItemSprite::create(normal, selected, nullptr,
                                        [this](stage::Ref* sender) { pressedBy.push_back(sender); });
    }

    std::vector<stage::Ref*> pressedBy;
};

TEST_F(ZQMenuItemSpriteTest, ADistinctSelectedImageIsTintedAndGlowsTheNormalOneIsUntouched) {
    Sprite* normal = Sprite::create(kPicture);
    Sprite* selected = Sprite::create(kPicture);
    ASSERT_NE(normal, nullptr);
    ZQMenuItemSprite* button = makeButton(normal, selected);

    const stage::Size size = normal->getContentSize();
    EXPECT_EQ(button->getContentSize(), size);
    for (Sprite* image : {normal, selected}) {
        EXPECT_EQ(image->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
        // Both images are centred on the normal image's size: for a picture of 100 x 40 they would
        // stand at (50, 20).
        EXPECT_EQ(image->getPosition(), stage::Vec2(size.width / 2, size.height / 2));
    }
    EXPECT_EQ(normal->getColor(), stage::Color3B::white());
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_EQ(normal->getChildrenCount(), 0u);

    EXPECT_EQ(selected->getColor(), kTint);
    EXPECT_EQ(selected->getOpacity(), 230);
    ASSERT_EQ(selected->getChildrenCount(), 1u);
    auto* glow = dynamic_cast<Sprite*>(selected->getChildren()[0]);
    ASSERT_NE(glow, nullptr);
    // The glow is a child showing the selected image's own texture, added on top with additive
    // blending, so it brightens the picture's shape.
    EXPECT_EQ(glow->getSpriteFrame()->getTexture(), selected->getSpriteFrame()->getTexture());
    EXPECT_EQ(glow->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(glow->getOpacity(), 100);
    EXPECT_EQ(glow->getPosition(), stage::Vec2(size.width / 2, size.height / 2));

    EXPECT_TRUE(button->isCascadeColorEnabled());
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
}

TEST_F(ZQMenuItemSpriteTest, MakingAButtonDrawsExactlyOneRandomValue) {
    GameRandom::get().seed(7);
    GameRandom::get().next();
    // The generator's state after a single draw from seed 7 is the yardstick. Building a button
    // from the same seed must leave the same state; one draw more or less would shift all later
    // random values in a seeded run.
    const std::uint64_t afterOneDraw = GameRandom::get().state();

    GameRandom::get().seed(7);
    makeButton(Sprite::create(kPicture), Sprite::create(kPicture));
    EXPECT_EQ(GameRandom::get().state(), afterOneDraw);

    // Also when the selected image cannot glow.
    GameRandom::get().seed(7);
    makeButton(Sprite::create(kPicture), nullptr);
    EXPECT_EQ(GameRandom::get().state(), afterOneDraw);
}

TEST_F(ZQMenuItemSpriteTest, TheBlendTablePicksByIndexOrByTheDrawnValue) {
    // Made before any value is scripted, because making a button draws a value itself and would
    // use up the first case's.
    ZQMenuItemSprite* button = makeButton(Sprite::create(kPicture), Sprite::create(kPicture));
    struct Case {
        int index;
        double draw;
        BlendFunc expected;
    };
    // Without a valid index the entry is the draw times 100, cut to a whole number, modulo 13:
    // 0.129 gives 12, while 0.13 gives 13 and wraps to entry 0. Index 13 is just past the end and
    // so falls back to the draw: 50 % 13 = 11.
    const Case cases[] = {
        {-1, 0.0, {stage::BLEND_ONE, stage::BLEND_ONE}},
        {-1, 0.129, {stage::BLEND_ONE_MINUS_DST_COLOR, stage::BLEND_ONE}},      // 12
        {-1, 0.13, {stage::BLEND_ONE, stage::BLEND_ONE}},                       // 13 % 13
        {-1, 0.5, {stage::BLEND_DST_ALPHA, stage::BLEND_ONE_MINUS_SRC_COLOR}},  // 50 % 13 = 11
        {-1, 0.99, {stage::BLEND_SRC_ALPHA, stage::BLEND_ONE}},                 // 99 % 13 = 8
        {3, 0.99, {stage::BLEND_ONE, stage::BLEND_DST_ALPHA}},                  // the index wins
        {7, 0.0, {stage::BLEND_ONE_MINUS_SRC_COLOR, stage::BLEND_DST_ALPHA}},   //
        {8, 0.5, BlendFunc::additive()},                                        //
        {10, 0.0, {stage::BLEND_SRC_ALPHA, stage::BLEND_ONE_MINUS_SRC_COLOR}},  //
        {13, 0.5, {stage::BLEND_DST_ALPHA, stage::BLEND_ONE_MINUS_SRC_COLOR}},  // invalid: as -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", draw " << c.draw);
        GameRandom::get().pushScriptedUnit(c.draw);
        EXPECT_EQ(button->showBlendFuncEffect(c.index), c.expected);
        // The scripted value must be gone even when the index decides, so a draw happens on every
        // call and nothing is left over for the next case.
        EXPECT_EQ(GameRandom::get().scriptedLeft(), 0u);
    }
}

TEST_F(ZQMenuItemSpriteTest, APressShowsTheSelectedImageQueuesTheClickAndCallsBackOnRelease) {
    KXGameSound* sound = warmSound();
    Sprite* normal = Sprite::create(kPicture);
    Sprite* selected = Sprite::create(kPicture);
    ZQMenuItemSprite* button = makeButton(normal, selected);
    showInMenu(button);

    touchBegan(1, 400, 240);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Growing on a press is off unless setScaleWithSelected turns it on.
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_TRUE(playedEffects().empty());  // queued, not played
    sound->playSoundInArray(0.01f);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/sfx-touch.ogg"});
    // The press alone does not click; the callback waits for the release.
    EXPECT_TRUE(pressedBy.empty());

    touchEnded(1, 400, 240);
    EXPECT_FALSE(selected->isVisible());
    EXPECT_TRUE(normal->isVisible());
    ASSERT_EQ(pressedBy.size(), 1u);
    EXPECT_EQ(pressedBy[0], button);
}

TEST_F(ZQMenuItemSpriteTest, OneNodeAsBothImagesLooksPressedAtAllTimesAndStillClicks) {
    KXGameSound* sound = warmSound();
    Sprite* image = Sprite::create(kPicture);
    ZQMenuItemSprite* button = makeButton(image, image);
    showInMenu(button);

    EXPECT_EQ(button->getNormalImage(), image);
    // The shared node stays the normal image and the selected slot is left empty, so a press has
    // nothing to swap to and the image must stay visible. It still gets the selected look, tint
    // and glow included.
    EXPECT_EQ(button->getSelectedImage(), nullptr);
    EXPECT_EQ(image->getColor(), kTint);
    EXPECT_EQ(image->getOpacity(), 230);
    EXPECT_EQ(image->getChildrenCount(), 1u);  // the glow

    touchBegan(1, 400, 240);
    EXPECT_TRUE(image->isVisible());
    sound->playSoundInArray(0.01f);
    touchEnded(1, 400, 240);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/sfx-touch.ogg"});
    EXPECT_EQ(pressedBy.size(), 1u);
}

TEST_F(ZQMenuItemSpriteTest, PressScaleActiveGapAndTouchSoundWhenSwitchedOn) {
    KXGameSound* sound = warmSound();
    ZQMenuItemSprite* button = makeButton(Sprite::create(kPicture), Sprite::create(kPicture));
    button->setScaleWithSelected(true);
    button->setActiveGap(5);
    button->setTouchSound(SOUND_PRESS);
    stage::Node* badge = stage::Node::create();
    badge->setPosition(10, 20);
    button->addActiveChild(badge);
    Sprite* icon = Sprite::create(kPicture);
    button->addSprite(icon);
    const stage::Size size = button->getContentSize();
    // The icon sits a little above the middle: at a button height of 100 it would be at 59.
    EXPECT_EQ(icon->getPosition(), stage::Vec2(size.width / 2, size.height * 0.59f));
    EXPECT_EQ(icon->getLocalZOrder(), 20);
    EXPECT_EQ(badge->getLocalZOrder(), 10);
    showInMenu(button);

    touchBegan(1, 400, 240);
    EXPECT_EQ(button->getScale(), 1.05f);
    // The gap of 5 moves the active child down, from y 20 to 15, and the release must put it back
    // exactly or it would drift with each press.
    EXPECT_EQ(badge->getPosition(), stage::Vec2(10, 15));
    sound->playSoundInArray(0.01f);
    // The chosen sound replaces the default click; a list of one shows that they do not both play.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/press.ogg"});

    touchEnded(1, 400, 240);
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(badge->getPosition(), stage::Vec2(10, 20));

    button->removeAllActiveChild();
    EXPECT_EQ(badge->getParent(), nullptr);
    // The icon came in through addSprite, not addActiveChild, yet it is removed along with the
    // badge.
    EXPECT_EQ(icon->getParent(), nullptr);
    button->removeAllActiveChild();  // an empty list does nothing
}

}  // namespace
