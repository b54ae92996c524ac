/*
 * Checks how a message box takes over touch input: the probe under it counts the taps that get
 * past it, and each fixture button appends its id to a shared list when pressed. A box gets its
 * menu or buttons first, then joins the scene at z-order 10, and only then do taps at screen
 * points show who received them.
 */
#include "app/ZQMessageBox.h"

#include <vector>

#include "app/ZQMenuItemSprite.h"
#include "stage/media/Sprite.h"
#include "stage/ui/Menu.h"
#include "support/AppWidgetFixture.h"

namespace {

class ZQMessageBoxTest : public apptest::ProbedSceneFixture {
protected:
    ZQMenuItemSprite* button(float x, float y, int id) {
        auto* item = ZQMenuItemSprite::create(stage::Sprite::create("jifei/start_jh_qd.png"),
                                              stage::Sprite::create("jifei/start_jh_qd.png"), nullptr,
                                              [this, id](stage::Ref*) { pressed.push_back(id); });
        item->setPosition(x, y);
        return item;
    }

    std::vector<int> pressed;
};

TEST_F(ZQMessageBoxTest, ABoxWithoutAMenuBlocksEveryTouchUntilItIsRemoved) {
    ZQMessageBox* box = ZQMessageBox::create();
    ASSERT_NE(box, nullptr);
    expectModalCover(box);
    // A null menu is a legal argument, so the cover alone has to swallow the taps.
    box->setMyMenu(nullptr);
    scene->addChild(box, 10);

    tap(1, 400, 240);
    tap(2, 5, 470);
    EXPECT_EQ(probe->touches, 0);

    box->removeFromParent();
    tap(3, 400, 240);
    EXPECT_EQ(probe->touches, 1);
}

TEST_F(ZQMessageBoxTest, OnlyTheButtonsOfItsMenuCanBeUsed) {
    ZQMessageBox* box = ZQMessageBox::create();
    box->setSeletor(button(300, 200, 1), button(500, 200, 2));
    scene->addChild(box, 10);

    // The right-hand button is tapped first, so the expected list {2, 1} proves tap order, not
    // creation order.
    tap(1, 500, 200);
    tap(2, 300, 200);
    tap(3, 100, 400);  // outside the menu's buttons
    EXPECT_EQ(pressed, (std::vector<int>{2, 1}));
    EXPECT_EQ(probe->touches, 0);

    ASSERT_EQ(box->getChildrenCount(), 1u);
    stage::Node* menu = box->getChildren()[0];
    EXPECT_EQ(menu->getLocalZOrder(), 100);
    EXPECT_EQ(menu->getPosition(), stage::Vec2(0, 0));
}

TEST_F(ZQMessageBoxTest, AGivenMenuIsAddedInFrontOfTheBox) {
    ZQMessageBox* box = ZQMessageBox::create();
    stage::Menu* menu = stage::Menu::create(button(400, 240, 7));
    // With the menu at the origin, the button's (400, 240) is also the point tapped below.
    menu->setPosition(0, 0);
    box->setMyMenu(menu);
    scene->addChild(box, 10);

    EXPECT_EQ(menu->getParent(), box);
    EXPECT_EQ(menu->getLocalZOrder(), 100);
    tap(1, 400, 240);
    EXPECT_EQ(pressed, std::vector<int>{7});
}

}  // namespace
