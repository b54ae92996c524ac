#pragma once
// A layer of menu items that follows one finger at a time: the item under the
// finger looks pressed, and lifting the finger on it activates it.
//
// The menu registers its swallowing listener once, when it is built, not on
// enter: a menu whose listeners were removed (`TouchDispatcher::removeListenersOf`)
// stays deaf for good and gets touches only from an owner that calls its
// handlers directly (with a synthetic touch and a null event). A cleanup takes
// the listener away only until the next enter, so a cleaned-up menu re-added
// works again.
//
// During an activation the menu keeps itself, its ancestors and the item alive:
// handlers remove the pressed button, the menu or its screen, or switch scenes.

#include <type_traits>
#include <vector>

#include "stage/core/Layer.h"
#include "stage/ui/MenuItem.h"

namespace stage {

class Menu : public Layer {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    Menu() = default;
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    // Null entries are skipped (a trailing null may close the list).
    template <class... Items>
    requires(sizeof...(Items) > 0 &&
             (std::is_convertible_v<Items, MenuItem*> && ...)) static Menu* create(Items... items) {
        return create(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    bool init() override;
    // Window-sized, placed at the window centre (its anchor ignored for position);
    // the items are added at z 0, 1, 2, ... in the order given.
    virtual bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu ignores touches; disabling it mid-press releases the item
    // without activating it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item under the tracked finger, or null.
    MenuItem* getSelectedItem() const { return pressed_.get(); }
    bool isTrackingTouch() const { return tracking_; }

    // Claims the touch only when the menu waits for one, is enabled and shown
    // (ancestors included) and a visible, enabled item lies under the finger
    // (highest z, then last added, first).
    bool onTouchBegan(Touch* touch, Event* event) override;
    // Presses the item now under the finger, releasing the one before.
    void onTouchMoved(Touch* touch, Event* event) override;
    // Releases the pressed item and activates it. The handlers act on the
    // tracked press whichever touch reports it, as forwarding owners need.
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;
    // A menu that leaves mid-press releases its item and waits again.
    void onExit() override;
    void cleanup() override;

    // The visible, enabled item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;

private:
    void releasePress();

    bool enabled_ = true;
    bool tracking_ = false;
    // Set when a cleanup (not the game) took the listener away.
    bool relistenOnEnter_ = false;
    RefPtr<MenuItem> pressed_;
};

}  // namespace stage
