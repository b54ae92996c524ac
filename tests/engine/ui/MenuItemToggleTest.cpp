/*
 * Checks a menu item that holds several sub-items and shows one of them at a time. Activation
 * moves the index on, swaps the child that is attached, and then calls the handler with the toggle
 * as sender. Setting the index by hand makes the same swap without a call. The fixture records
 * both the sender and the index seen inside the handler, which is how the order of these steps is
 * tested.
 */
#include "stage/ui/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "stage/ui/MenuItemSprite.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

Node* image(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

class MenuItemToggleTest : public testing::HeadlessEngine {
protected:
    // Two states like the skill buttons: state 0 with a grey disabled picture,
    // state 1 grey all the way.
    MenuItemToggle* makeToggle() {
        // The two sub-items differ in size so that a switch shows in the toggle's size, and just
        // the first has a disabled picture.
        first = MenuItemSprite::create(image(40, 40), image(40, 40), image(40, 40));
        second = MenuItemSprite::create(image(50, 30), image(50, 30));
        return MenuItemToggle::create(
            [this](Ref* sender) {
                senders.push_back(sender);
                // Read during the call and not afterwards, so the record tells whether the index
                // moved before or after the handler ran.
                indexSeenByHandler.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
            },
            first, second);
    }

    MenuItemSprite* first = nullptr;
    MenuItemSprite* second = nullptr;
    std::vector<Ref*> senders;
    std::vector<unsigned> indexSeenByHandler;
};

TEST_F(MenuItemToggleTest, ShowsTheFirstSubItemAndTakesItsSize) {
    MenuItemToggle* toggle = makeToggle();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), first);
    EXPECT_EQ(first->getParent(), toggle);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(40, 40));
    // The sub-item is centred: half of 40 × 40.
    EXPECT_EQ(first->getPosition(), Vec2(20, 20));
}

TEST_F(MenuItemToggleTest, ActivationAdvancesTheIndexBeforeCallingBackAndWraps) {
    MenuItemToggle* toggle = makeToggle();
    toggle->activate();
    toggle->activate();

    // Two states: the first activation goes from 0 to 1, the second wraps from 1 to 0.
    EXPECT_EQ(indexSeenByHandler, (std::vector<unsigned>{1, 0}));
    EXPECT_EQ(senders, (std::vector<Ref*>{toggle, toggle}));
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST_F(MenuItemToggleTest, SwitchingShowsOneSubItemAtATimeAndKeepsTheOthersAlive) {
    // The toggle has no parent here, so this reference keeps it alive across the frame below.
    RefPtr<MenuItemToggle> toggle = makeToggle();
    toggle->activate();
    stepFrames(1);  // the frame-end drain: only the toggle's references keep the hidden sub-item

    EXPECT_EQ(toggle->getSelectedItem(), second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), toggle.get());
    EXPECT_EQ(toggle->getContentSize(), Size(50, 30));
    // The centre follows the new size, 50 × 30, and is not left at the first sub-item's (20, 20).
    EXPECT_EQ(second->getPosition(), Vec2(25, 15));
    toggle->setSelectedIndex(0);
    EXPECT_EQ(first->getParent(), toggle.get());
}

TEST_F(MenuItemToggleTest, SettingTheIndexCallsNothingAndOutOfRangeIsIgnored) {
    MenuItemToggle* toggle = makeToggle();
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    // Neither call may change anything: 1 is already selected, and 2 is one past the last valid
    // index.
    toggle->setSelectedIndex(1);
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(toggle->getSelectedItem(), second);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuItemToggleTest, EnablingPassesToTheSubItems) {
    MenuItemToggle* toggle = makeToggle();
    toggle->setEnabled(false);

    EXPECT_FALSE(first->isEnabled());
    // The second sub-item is detached at this point, but must be disabled too, or switching to it
    // would show an enabled button.
    EXPECT_FALSE(second->isEnabled());
    // State 0 shows its grey picture while disabled.
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    EXPECT_TRUE(first->getDisabledImage()->isVisible());
    // A disabled toggle does not switch and does not call back.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(senders.empty());

    toggle->setEnabled(true);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(first->getNormalImage()->isVisible());
}

TEST_F(MenuItemToggleTest, PressLookIsTheShownSubItems) {
    MenuItemToggle* toggle = makeToggle();
    toggle->selected();
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    toggle->unselected();
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(first->getNormalImage()->isVisible());
}

TEST_F(MenuItemToggleTest, AnEmptyToggleStillCallsBack) {
    int calls = 0;
    MenuItemToggle* toggle = MenuItemToggle::create([&](Ref*) { ++calls; }, std::vector<MenuItem*>{});
    toggle->activate();
    // Index 0 is out of range when there are no sub-items, so the selection stays null and the
    // call count stays at 1.
    toggle->setSelectedIndex(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toggle->getSelectedItem(), nullptr);
}

}  // namespace
}  // namespace stage
