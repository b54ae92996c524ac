/*
 * Opens the guide's tips dialog on the probe through a shared object and checks its layout, its
 * touch blocking and how it closes. The dialog does not close itself: OK runs the caller's
 * callback, which here removes the dialog from the probe by tag. Taps that reach the probe are
 * counted, so a count above zero means the dialog no longer covers it.
 */
#include "app/ZQTips.h"

#include "app/ZQMenuItemSprite.h"
#include "app/ZQMessageBox.h"
#include "stage/media/Sprite.h"
#include "stage/ui/Menu.h"
#include "support/AppWidgetFixture.h"

namespace {

// The probe stands for the lobby the guide opens its tips on.
class ZQTipsTest : public apptest::ProbedSceneFixture {
protected:
    // The OK callback of the lobby's guide: it removes the dialog by its tag.
    stage::MenuCallback closeDialog() {
        return [this](stage::Ref* sender) {
            okSender = sender;
            probe->removeChildByTag(ZQTips::kTipsTag);
        };
    }

    stage::Ref* okSender = nullptr;
};

TEST_F(ZQTipsTest, TheSingletonLivesUntilPurged) {
    ZQTips* tips = ZQTips::sharedZQTips();
    EXPECT_EQ(ZQTips::sharedZQTips(), tips);
    // Purging twice must be harmless, and the next request has to build a new object. Its address
    // is not compared with the old one, since memory may be reused.
    ZQTips::purgeSharedZQTips();
    ZQTips::purgeSharedZQTips();  // nothing left to release
    EXPECT_NE(ZQTips::sharedZQTips(), nullptr);
}

TEST_F(ZQTipsTest, ShowsTheGuideFrameCharacterPictureAndOkButton) {
    ZQTips::sharedZQTips()->showTips("guide/ydao_jxwz14.png", closeDialog(), probe);

    auto* box = dynamic_cast<ZQMessageBox*>(probe->getChildByTag(91012));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 91012);

    stage::Sprite* frame = nullptr;
    stage::Menu* menu = nullptr;
    // The children are told apart by type, so the test does not depend on the order in which the
    // box holds them.
    for (stage::Node* child : box->getChildren()) {
        if (auto* sprite = dynamic_cast<stage::Sprite*>(child)) frame = sprite;
        if (auto* found = dynamic_cast<stage::Menu*>(child)) menu = found;
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(menu, nullptr);
    // Heights are written as distances down from the top of a 480-high screen, so the frame sits
    // at y = 271 and the OK button at 193, the points tapped in the next test.
    EXPECT_EQ(frame->getPosition(), stage::Vec2(410, 480 - 209));
    const float frameHeight = frame->getContentSize().height;
    ASSERT_GT(frameHeight, 0);
    ASSERT_EQ(frame->getChildrenCount(), 2u);
    stage::Node* guide = frame->getChildren()[0];
    stage::Node* picture = frame->getChildren()[1];
    EXPECT_EQ(guide->getScale(), 0.7f);
    EXPECT_EQ(guide->getPosition(), stage::Vec2(-24, frameHeight - 98.5f));
    EXPECT_EQ(picture->getPosition(), stage::Vec2(151, frameHeight - 100));
    EXPECT_EQ(picture->getContentSize(), stage::Size(420, 90));

    EXPECT_EQ(menu->getLocalZOrder(), 100);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* ok = dynamic_cast<ZQMenuItemSprite*>(menu->getChildren()[0]);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), stage::Vec2(404, 480 - 287));
}

TEST_F(ZQTipsTest, OkRunsTheCallbackWithTheButtonAndTheDialogIsModalUntilThen) {
    ZQTips::sharedZQTips()->showTips("guide/ydao_jxwz15.png", closeDialog(), probe);

    tap(1, 100, 100);
    tap(2, 410, 271);  // on the frame
    EXPECT_EQ(probe->touches, 0);
    EXPECT_EQ(okSender, nullptr);

    tap(3, 404, 193);
    EXPECT_NE(dynamic_cast<ZQMenuItemSprite*>(okSender), nullptr);
    EXPECT_EQ(probe->getChildByTag(91012), nullptr);

    tap(4, 100, 100);
    EXPECT_EQ(probe->touches, 1);
}

TEST_F(ZQTipsTest, MissingPicturesAreLoggedAndTheDialogCanStillBeClosed) {
    // With no asset root every picture fails to load, yet the tap on (404, 193) below must still
    // hit OK, or the player would be stuck behind a modal dialog.
    stage::FileUtils::get().setAssetRoot("/nonexistent-assets");
    ZQTips::sharedZQTips()->showTips("guide/absent.png", closeDialog(), probe);
    EXPECT_TRUE(logged("tips picture 'guide/absent.png' is missing"));
    EXPECT_TRUE(logged("tips picture 'jifei/start_jh_qd.png' is missing"));
    ASSERT_NE(probe->getChildByTag(91012), nullptr);

    tap(1, 404, 193);
    EXPECT_EQ(probe->getChildByTag(91012), nullptr);

    // Without a parent there is nowhere to attach the dialog, so the call logs that and returns.
    ZQTips::sharedZQTips()->showTips(nullptr, closeDialog(), nullptr);  // no parent: nothing
    EXPECT_TRUE(logged("no parent to show the tips dialog on"));
}

}  // namespace
