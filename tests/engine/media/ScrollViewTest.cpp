/*
 * Moves a scroll view with simulated touches and checks its content offset. The fixture puts a
 * touch-claiming backdrop into a running scene and the view above it, with a recorder as delegate;
 * the backdrop's count tells whether a touch passed the view. Every test starts at the top of the
 * column, at offset −600, and the expected offsets follow from the distance the finger moves.
 */
#include "stage/media/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "stage/ui/Menu.h"
#include "stage/ui/MenuItemSprite.h"
#include "stage/ui/MenuItemToggle.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

// A node with a size and no picture, which is enough for a menu item to be hit by a tap.
Node* image(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

// A full-screen layer under the view that claims whatever reaches it.
class Backdrop : public Layer {
public:
    bool onTouchBegan(Touch* /*touch*/, Event* /*event*/) override {
        ++began;
        return true;
    }
    // Stays 0 as long as the view, or something inside it, claims the touches.
    int began = 0;
};

class ScrollRecorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset().y); }
    void scrollViewDidZoom(ScrollView* /*view*/) override { ++zooms; }
    std::vector<float> offsets;
    int zooms = 0;
};

// A 200 × 300 view at (100, 50) onto a 200 × 900 column, shown from its top.
class ScrollViewTest : public testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
        backdrop = createObject<Backdrop>();
        backdrop->setTouchEnabled(true);
        scene->addChild(backdrop);
        view = ScrollView::create(Size(200, 300));
        view->setDirection(ScrollView::Direction::Vertical);
        view->setPosition(100, 50);
        view->setContainerSize(Size(200, 900));
        // The smallest offset is view minus content, 300 − 900 = −600, and lines up the tops of
        // both.
        view->setContentOffset(view->minContainerOffset());
        // Set after the first offset, so the recorder does not see the placement done by the
        // set-up.
        view->setDelegate(&recorder);
        scene->addChild(view, 3);
    }

    // Moves in two steps, halfway and then to the end, as a finger would: 100 to 300 passes 200.
    // The steps add up to the whole distance.
    void drag(float x, float fromY, float toY) {
        touchBegan(1, x, fromY);
        touchMoved(1, x, fromY + (toY - fromY) / 2);
        touchMoved(1, x, toY);
        touchEnded(1, x, toY);
    }

    Scene* scene = nullptr;
    Backdrop* backdrop = nullptr;
    ScrollView* view = nullptr;
    ScrollRecorder recorder;
};

TEST_F(ScrollViewTest, OffsetRunsFromMinusContentOverViewAtTheTopToZeroAtTheBottom) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_EQ(view->getViewRect(), Rect(100, 50, 200, 300));

    drag(200, 100, 300);  // the finger pushes the content up
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    EXPECT_EQ(backdrop->began, 0);

    // Each drag is 280 up: −400 becomes −120, and the second would reach 160 but stops at 0. The
    // three drags down would add up to −840 and stop at −600.
    drag(200, 60, 340);
    drag(200, 60, 340);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));  // the bottom

    drag(250, 340, 60);
    drag(250, 340, 60);
    drag(250, 340, 60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));  // back at the top, never past it
    EXPECT_FALSE(recorder.offsets.empty());
    EXPECT_EQ(recorder.offsets.back(), -600);
}

TEST_F(ScrollViewTest, ATapOrASmallWobbleDoesNotScrollAndTouchesOutsideTheViewPassOn) {
    touchBegan(1, 200, 200);
    // A move of 3 across and 5 up is too small to count as scrolling.
    touchMoved(1, 203, 205);
    touchEnded(1, 203, 205);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_FALSE(view->isTouchMoved());

    drag(50, 100, 300);  // left of the view
    EXPECT_EQ(backdrop->began, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, DirectionLimitsTheAxisTheFingerMoves) {
    // The content is now wider than the view as well, so both axes have room to move and only the
    // direction can hold back y.
    view->setContainerSize(Size(600, 900));
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentOffset(Vec2(0, -600));
    touchBegan(1, 250, 100);
    touchMoved(1, 150, 200);
    touchEnded(1, 150, 200);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -600));
}

TEST_F(ScrollViewTest, AMenuAndAToggleInsideTheContainerKeepTheirTapsAndScrollWithIt) {
    std::vector<int> pressed;
    MenuItemSprite* button =
        MenuItemSprite::create(image(60, 40), image(60, 40), [&pressed](Ref*) { pressed.push_back(1); });
    button->setPosition(100, 700);
    MenuItemToggle* toggle = MenuItemToggle::create(
        [&pressed](Ref* sender) {
            // The button reports 1 and the toggle 10 plus its index. The first tap gives 11, so
            // the index has already changed when the callback runs.
            pressed.push_back(10 +
                              static_cast<int>(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()));
        },
        MenuItemSprite::create(image(60, 40), image(60, 40)),
        MenuItemSprite::create(image(60, 40), image(60, 40)));
    toggle->setPosition(100, 800);
    Menu* menu = Menu::create(button, toggle);
    // With the menu at the origin, the items' positions are positions in the container.
    menu->setPosition(0, 0);
    menu->setAnchorPoint(Vec2());
    view->addChild(menu);
    // A child added to the view ends up in its container, which is why it scrolls along.
    ASSERT_EQ(menu->getParent(), view->getContainer());

    tap(1, 200, 150);  // the button: (100, 50) + (0, −600) + (100, 700)
    tap(1, 200, 250);  // the toggle
    EXPECT_EQ(pressed, (std::vector<int>{1, 11}));
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_EQ(backdrop->began, 0);

    // The items are 60 wide around x 200 on screen, so 130 misses them. Moving 100 up brings the
    // button to y 250 and the toggle to 350, the view's top edge of 50 + 300.
    drag(130, 60, 160);  // from an empty place of the list
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
    tap(1, 200, 250);  // the button moved up with the content
    tap(1, 200, 350);  // and the toggle reached the top edge
    EXPECT_EQ(pressed, (std::vector<int>{1, 11, 1, 10}));
    EXPECT_EQ(backdrop->began, 0);
}

TEST_F(ScrollViewTest, TouchesOffIgnoresTheDispatcherButNotDirectCalls) {
    view->setTouchEnabled(false);
    drag(200, 100, 300);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    // With touches off the view lets the drag through to the backdrop.
    EXPECT_EQ(backdrop->began, 1);

    RefPtr<Touch> touch = Touch::create();
    // Touch info counts y from the top of the 480 high screen, so this is world y 100. Moving on
    // to 250 scrolls by 150: −600 becomes −450.
    touch->setTouchInfo(0, 200, 480 - 100);
    ASSERT_TRUE(view->onTouchBegan(touch.get(), nullptr));
    touch->setTouchInfo(0, 200, 480 - 250);
    view->onTouchMoved(touch.get(), nullptr);
    view->onTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -450));

    view->setTouchEnabled(true);
    drag(200, 100, 200);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -350));
}

TEST_F(ScrollViewTest, AHiddenViewOrAncestorClaimsNothing) {
    Node* holder = Node::create();
    view->removeFromParent(false);
    holder->addChild(view);
    scene->addChild(holder, 3);
    // Only the ancestor is hidden; the view's own flag is left alone, so the view has to take its
    // ancestors into account.
    holder->setVisible(false);
    drag(200, 100, 300);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_EQ(backdrop->began, 1);
}

TEST_F(ScrollViewTest, ZoomScalesTheContainerAndTellsTheDelegate) {
    view->setZoomScale(0.5f);
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 0.5f);
    // At half scale the content is 100 × 450, so the smallest offset is 200 − 100 = 100 and 300 −
    // 450 = −150. It is positive in x because the content is now narrower than the view.
    EXPECT_EQ(view->minContainerOffset(), Vec2(100, -150));
    EXPECT_EQ(recorder.zooms, 1);
}

}  // namespace
}  // namespace stage
