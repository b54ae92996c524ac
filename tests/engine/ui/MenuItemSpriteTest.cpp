/*
 * Checks a menu item that is drawn from up to three picture nodes and shows the one that fits its
 * state. The tests build items from blank nodes of a given size, change the state by direct calls
 * such as selected() and setEnabled(), and then compare which pictures are visible. No menu or
 * touch takes part, so what is pinned here is the item's own behaviour. The later tests cover
 * missing, shared, replaced and removed pictures, where the item must not hold on to a node it no
 * longer owns.
 */
#include "stage/ui/MenuItemSprite.h"

#include <gtest/gtest.h>

#include "support/HeadlessEngine.h"

namespace stage {
namespace {

Node* image(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

class MenuItemSpriteTest : public testing::HeadlessEngine {};

// Tests fill this by position: {false, true, false} means that just the selected picture shows.
struct Look {
    bool normal;
    bool selected;
    bool disabled;
};

// A picture the item lacks counts as not shown, so items with and without a disabled picture can
// be compared in the same way.
Look lookOf(const MenuItemSprite* item) {
    auto shown = [](const Node* n) { return n != nullptr && n->isVisible(); };
    return {shown(item->getNormalImage()), shown(item->getSelectedImage()), shown(item->getDisabledImage())};
}

void expectLook(const MenuItemSprite* item, Look expected, const char* when) {
    const Look actual = lookOf(item);
    EXPECT_EQ(actual.normal, expected.normal) << when << ": normal image";
    EXPECT_EQ(actual.selected, expected.selected) << when << ": selected image";
    EXPECT_EQ(actual.disabled, expected.disabled) << when << ": disabled image";
}

TEST_F(MenuItemSpriteTest, ImagesAreZeroZChildrenAndTheNormalImageSetsTheSize) {
    Node* normal = image(120, 60);
    Node* selected = image(130, 70);
    Node* disabled = image(140, 80);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);

    EXPECT_EQ(item->getContentSize(), Size(120, 60));
    // Placed by its centre.
    item->setPosition(100, 100);
    // The centre (100, 100) less half of 120 × 60 puts the corner at (40, 70).
    EXPECT_EQ(item->rect(), Rect(40, 70, 120, 60));
    for (Node* n : {normal, selected, disabled}) {
        EXPECT_EQ(n->getParent(), item);
        EXPECT_EQ(n->getLocalZOrder(), 0);
    }
    // A child behind the images comes first in draw order, one in front after them.
    Node* shadow = image(1, 1);
    Node* badge = image(1, 1);
    item->addChild(shadow, -1);
    item->addChild(badge, 10);
    // The shadow was added after the three pictures, so its place at the front comes from its z of
    // -1 and not from insertion order.
    EXPECT_EQ(item->getChildren().front(), shadow);
    EXPECT_EQ(item->getChildren().back(), badge);
}

TEST_F(MenuItemSpriteTest, PressLookFollowsSelectAndUnselect) {
    MenuItemSprite* item = MenuItemSprite::create(image(10, 10), image(10, 10), image(10, 10));
    expectLook(item, {true, false, false}, "at rest");

    item->selected();
    EXPECT_TRUE(item->isSelected());
    expectLook(item, {false, true, false}, "pressed");

    item->unselected();
    EXPECT_FALSE(item->isSelected());
    expectLook(item, {true, false, false}, "released");
}

// A node can have one parent and one visibility. If the shared node were also kept as the selected
// picture, switching looks would hide the very node that should show, so the item reports no
// selected picture.
TEST_F(MenuItemSpriteTest, OneNodeAsNormalAndSelectedIsAddedOnceWithNoPressedLook) {
    Node* picture = image(64, 64);
    MenuItemSprite* item = MenuItemSprite::create(picture, picture);

    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getNormalImage(), picture);
    EXPECT_EQ(item->getSelectedImage(), nullptr);

    item->selected();
    EXPECT_TRUE(picture->isVisible());
    item->unselected();
    EXPECT_TRUE(picture->isVisible());
}

TEST_F(MenuItemSpriteTest, DisabledShowsTheDisabledImageOrElseTheNormalOne) {
    // The disabled look depends on whether a third picture was given; without one the normal
    // picture has to stay, or the item would vanish.
    struct Case {
        const char* name;
        bool withDisabledImage;
        Look disabledLook;
    };
    const Case cases[] = {
        {"with a disabled image", true, {false, false, true}},
        {"without a disabled image", false, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuItemSprite* item = MenuItemSprite::create(image(10, 10), image(10, 10),
                                                      c.withDisabledImage ? image(10, 10) : nullptr);
        item->setEnabled(false);
        EXPECT_FALSE(item->isEnabled());
        expectLook(item, c.disabledLook, "disabled");
        // Released while disabled (disabled during a press): keeps the disabled look.
        item->selected();
        item->unselected();
        expectLook(item, c.disabledLook, "released while disabled");
        // The press and release above must leave nothing behind: enabling brings back the normal
        // look, not the pressed one.
        item->setEnabled(true);
        expectLook(item, {true, false, false}, "enabled again");
    }
}

TEST_F(MenuItemSpriteTest, DisabledItemIgnoresActivation) {
    int calls = 0;
    Ref* sender = nullptr;
    MenuItemSprite* item = MenuItemSprite::create(image(10, 10), image(10, 10), [&](Ref* s) {
        ++calls;
        sender = s;
    });
    item->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, item);

    item->setEnabled(false);
    item->activate();
    // The count stays at 1 from the call made while enabled, so the second activation did nothing.
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuItemSpriteTest, ReplacingOrRemovingAnImageLeavesNoDanglingImage) {
    Node* first = image(10, 10);
    MenuItemSprite* item = MenuItemSprite::create(first, image(10, 10));
    Node* second = image(30, 20);
    item->setNormalImage(second);
    // The replaced node must be detached, or both normal pictures would be drawn.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(item->getNormalImage(), second);
    EXPECT_EQ(item->getContentSize(), Size(30, 20));

    // Removal goes through the general child call and not through an image setter, so the item has
    // to notice it and drop its own pointer.
    item->removeChild(item->getSelectedImage());
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    item->selected();  // no pressed look left, and no stale pointer touched
    EXPECT_TRUE(second->isVisible());

    item->removeAllChildren();
    EXPECT_EQ(item->getNormalImage(), nullptr);
    // With every picture gone these calls have nothing to show or hide; the test passes if they
    // get through without touching a null or freed node.
    item->unselected();
    item->setEnabled(false);
}

TEST_F(MenuItemSpriteTest, ItemsCarryTagUserDataVisibilityAndMemberHandlers) {
    struct Screen : Ref {
        int presses = 0;
        void menu_press(Ref* /*sender*/) { ++presses; }
    };
    Screen screen;
    MenuItemSprite* item =
        MenuItemSprite::create(image(10, 10), nullptr, menuHandler(&screen, &Screen::menu_press));
    item->setTag(7);
    item->setUserInt(42);
    item->setVisible(false);
    // The item is hidden, yet a direct activation still reaches the handler. Skipping hidden items
    // is left to the menu's hit test.
    item->activate();

    EXPECT_EQ(item->getTag(), 7);
    EXPECT_EQ(item->getUserInt(), 42);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(screen.presses, 1);
}

}  // namespace
}  // namespace stage
