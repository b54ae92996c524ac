/*
 * Holds a list of menu items and attaches the one at the current index as a child. Activation,
 * index changes and the first addition meet in showSubItem, which swaps the child, copies its size
 * and places it at half that size. Press state goes to the shown item alone, enabled state to the
 * whole list.
 */
#include "stage/ui/MenuItemToggle.h"

#include "stage/base/Log.h"

namespace stage {

MenuItemToggle* MenuItemToggle::create(MenuCallback callback, const std::vector<MenuItem*>& items) {
    return createObject<MenuItemToggle>(&MenuItemToggle::initWithItems, std::move(callback), items);
}

bool MenuItemToggle::initWithItems(MenuCallback callback, const std::vector<MenuItem*>& items) {
    if (!initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items)
        addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item == nullptr) return;
    subItems_.emplace_back(item);
    if (shown_ == nullptr) showSubItem(static_cast<unsigned>(subItems_.size() - 1));
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) {
        STAGE_LOG_WARN("menu", "toggle index %u out of range (%zu sub-items)", index, subItems_.size());
        return;
    }
    // The parent check lets a sub-item that other code detached be attached again by setting the
    // same index.
    if (index == selectedIndex_ && shown_ != nullptr && shown_->getParent() == this) return;
    showSubItem(index);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return shown_;
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // The modulo wraps the last index to the first: with three sub-items, index 2 gives 3 % 3 = 0.
    // An empty toggle skips this step, which would divide by zero, and still runs the base
    // activation.
    if (!subItems_.empty()) showSubItem((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (shown_ != nullptr) shown_->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (shown_ != nullptr) shown_->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (const RefPtr<MenuItem>& item : subItems_)
        item->setEnabled(enabled);
}

void MenuItemToggle::showSubItem(unsigned index) {
    // Without cleanup: a hidden sub-item keeps its actions and timers for its next turn.
    if (shown_ != nullptr && shown_->getParent() == this) removeChild(shown_, false);
    selectedIndex_ = index;
    shown_ = subItems_[index].get();
    if (shown_->getParent() == nullptr) addChild(shown_, 0);
    const Size size = shown_->getContentSize();
    setContentSize(size);
    shown_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace stage
