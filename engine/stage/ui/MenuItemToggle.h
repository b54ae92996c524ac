#pragma once
// A menu item that cycles through sub-items (a two-state pause or skill button):
// it shows the sub-item of the current index as its one child and takes that
// sub-item's size. Activation first advances the index, then calls back, so the
// handler already sees the new state; setting the index by code calls nothing.

#include <type_traits>
#include <vector>

#include "stage/ui/MenuItem.h"

namespace stage {

class MenuItemToggle : public MenuItem {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    MenuItemToggle() = default;
    static MenuItemToggle* create(MenuCallback callback, const std::vector<MenuItem*>& items);
    // Null entries are skipped (a trailing null may close the list).
    template <class... Items>
    requires(sizeof...(Items) > 0 && (std::is_convertible_v<Items, MenuItem*> &&
                                      ...)) static MenuItemToggle* create(MenuCallback callback,
                                                                          Items... items) {
        return create(std::move(callback), std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    virtual bool initWithItems(MenuCallback callback, const std::vector<MenuItem*>& items);

    // The toggle holds a reference to every sub-item, shown or not. The first one
    // added is shown at once.
    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }

    // Shows the sub-item at `index`; out of range is logged and ignored. Calls nothing.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    // The sub-item shown, or null while the toggle has none.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    // Passed to every sub-item, so an image item shows its disabled image.
    void setEnabled(bool enabled) override;

private:
    void showSubItem(unsigned index);

    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;
};

}  // namespace stage
