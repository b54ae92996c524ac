/*
 * Follows a popup through its life: it is built, given a close button, put on a screen by
 * bornOnLayer, slid down from y 600 to 0, then slid back up by closeSelf or the button until
 * closeSelfCallBack runs. A touch probe on the screen underneath counts the touches the popup lets
 * through. Time moves only by the explicit steps, so positions halfway through a slide can be
 * checked.
 */
#include "app/ZQCoverLayer.h"

#include <cmath>

#include "app/ImageEncrypGlobal.h"
#include "app/ZQMenuItemSprite.h"
#include "stage/ui/Menu.h"
#include "support/AppWidgetFixture.h"

namespace {

using apptest::TouchProbe;

// A popup with a menu at the origin, as the screens build them.
class MenuPopup : public ZQCoverLayer {
public:
    static MenuPopup* create() { return stage::createObject<MenuPopup>(); }
    // The menu has to be registered here, before addBackMenu is called, because a popup without a
    // menu gets no close button. With the menu at the origin, the button's position is also the
    // point a test taps.
    bool init() override {
        if (!ZQCoverLayer::init()) return false;
        stage::Menu* menu = stage::Menu::create();
        menu->setPosition(0, 0);
        addChild(menu);
        setMyMenu(menu);
        return true;
    }
    // Counts every call, then removes the popup unless the test has cleared removeOnClose. In that
    // case the base version never runs and the popup stays on its parent.
    void closeSelfCallBack() override {
        ++closedCallbacks;
        if (removeOnClose) ZQCoverLayer::closeSelfCallBack();
    }
    int closedCallbacks = 0;
    bool removeOnClose = true;
};

class ZQCoverLayerTest : public apptest::AppWidgetFixture {
protected:
    void SetUp() override {
        AppWidgetFixture::SetUp();
        // The close-button picture ships scrambled.
        ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
        scene = stage::Scene::create();
        screen = stage::Layer::create();
        // The probe belongs to the screen and not to the popup, so its count rises only when a
        // touch gets past the popup.
        probe = addTouchProbe(screen);
        scene->addChild(screen);
        runScene(scene);
    }

    // Opens the popup and lets its 0.3 s slide finish.
    MenuPopup* openPopup() {
        MenuPopup* popup = MenuPopup::create();
        popup->addBackMenu("share_button/nn.png", stage::Vec2(700, 400));
        popup->bornOnLayer(screen, 500);
        // The zero-length step starts the move without using up any time; the three steps of 0.1 s
        // then cover the whole slide.
        stepFrames(1, 0);
        stepFrames(3, 0.1f);
        return popup;
    }

    stage::Scene* scene = nullptr;
    stage::Layer* screen = nullptr;
    TouchProbe* probe = nullptr;
};

TEST_F(ZQCoverLayerTest, APlainPopupIsAnEmptyWindowSizedBlackPage) {
    ZQCoverLayer* popup = ZQCoverLayer::create();
    ASSERT_NE(popup, nullptr);
    expectModalCover(popup);
    EXPECT_EQ(popup->getMyMenu(), nullptr);

    popup->addBackMenu("share_button/nn.png", stage::Vec2(700, 400));
    EXPECT_EQ(popup->getBackItem(), nullptr);  // no menu: no close button

    popup->bornOnLayer(screen, 500);
    stepFrames(1, 0);
    stepFrames(10, 0.1f);
    EXPECT_EQ(popup->getPosition(), stage::Vec2(0, 0));
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_EQ(popup->getLocalZOrder(), 500);
}

TEST_F(ZQCoverLayerTest, SlidesInFromAbove600InAThirdOfASecondWithASineEaseOut) {
    ZQCoverLayer* popup = ZQCoverLayer::create();
    popup->bornOnLayer(screen, 500);
    EXPECT_EQ(popup->getPosition(), stage::Vec2(0, 600));

    stepFrames(1, 0);  // the move's first step
    stepFrames(1, 0.15f);
    EXPECT_EQ(popup->getPositionX(), 0);
    // Halfway through the 0.3 s the eased progress is sin(π/4) ≈ 0.707, which leaves 600 · 0.293 ≈
    // 176 still to go.
    EXPECT_NEAR(popup->getPositionY(), 600 * (1 - std::sin(3.14159265f / 4)), 0.5f);  // ahead of linear 300

    stepFrames(1, 0.15f);
    EXPECT_EQ(popup->getPosition(), stage::Vec2(0, 0));
}

TEST_F(ZQCoverLayerTest, ClaimsEveryTouchFromTheStartOfItsSlideToItsRemoval) {
    MenuPopup* popup = MenuPopup::create();
    // Holds a reference so that the popup outlives its removal from the screen and can still be
    // asked for its parent.
    stage::RefPtr<MenuPopup> keep(popup);
    popup->bornOnLayer(screen, 500);
    tap(1, 100, 100);  // during the slide in, also where the popup is not yet drawn
    stepFrames(1, 0);
    stepFrames(3, 0.1f);
    tap(2, 400, 240);
    tap(3, 0, 0);
    EXPECT_EQ(probe->touches, 0);

    popup->closeSelf();
    stepFrames(1, 0);
    stepFrames(1, 0.1f);
    tap(4, 400, 240);  // during the slide out
    EXPECT_EQ(probe->touches, 0);

    // Brings the slide out to 0.3 s, past its 0.2 s length, so the popup is gone before the last
    // tap.
    stepFrames(2, 0.1f);
    ASSERT_EQ(popup->getParent(), nullptr);
    tap(5, 400, 240);
    EXPECT_EQ(probe->touches, 1);
}

TEST_F(ZQCoverLayerTest, TheCloseButtonSlidesThePopupUpIn200MillisecondsThenRemovesIt) {
    warmSound();
    MenuPopup* popup = openPopup();
    stage::RefPtr<MenuPopup> keep(popup);
    ZQMenuItemSprite* back = popup->getBackItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent(), popup->getMyMenu());
    EXPECT_EQ(back->getPosition(), stage::Vec2(700, 400));

    tap(1, 700, 400);
    // The tap only starts the close; nothing moves until the next steps.
    EXPECT_EQ(popup->getPosition(), stage::Vec2(0, 0));
    stepFrames(1, 0);
    stepFrames(1, 0.1f);
    EXPECT_EQ(popup->getPosition(), stage::Vec2(0, 300));  // no easing
    // The callback belongs to the end of the slide, so at the halfway point it must not have run.
    EXPECT_EQ(popup->closedCallbacks, 0);

    stepFrames(1, 0.1f);
    EXPECT_EQ(popup->closedCallbacks, 1);
    EXPECT_EQ(popup->getPosition(), stage::Vec2(0, 600));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(popup->isTouchEnabled());
    EXPECT_EQ(probe->touches, 0);
}

TEST_F(ZQCoverLayerTest, AnOverriddenCloseCallbackRunsInsteadOfThePlainRemoval) {
    MenuPopup* popup = openPopup();
    popup->removeOnClose = false;

    popup->closeSelf();
    stepFrames(1, 0);
    // The steps run past the end of the 0.2 s slide, and the callback must still come exactly
    // once.
    stepFrames(3, 0.1f);
    EXPECT_EQ(popup->closedCallbacks, 1);
    EXPECT_EQ(popup->getParent(), screen);
    tap(1, 400, 240);
    EXPECT_EQ(probe->touches, 0);  // still modal until its owner removes it
}

TEST_F(ZQCoverLayerTest, AMissingClosePictureStillGivesAClosableButton) {
    MenuPopup* popup = MenuPopup::create();
    stage::RefPtr<MenuPopup> keep(popup);
    // Built by hand because openPopup() always asks for its own picture.
    popup->addBackMenu("share_button/absent.png", stage::Vec2(700, 400));
    popup->bornOnLayer(screen, 500);
    stepFrames(1, 0);
    stepFrames(3, 0.1f);
    EXPECT_TRUE(logged("close button picture 'share_button/absent.png' is missing"));
    ASSERT_NE(popup->getBackItem(), nullptr);

    // The tap hits the button's own position, so it must react to touches even with no picture to
    // give it a size.
    tap(1, 700, 400);
    stepFrames(1, 0);
    stepFrames(3, 0.1f);
    EXPECT_EQ(popup->closedCallbacks, 1);
}

}  // namespace
