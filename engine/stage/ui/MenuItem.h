#pragma once
// A pressable node of a menu. The menu follows the finger and calls `selected`,
// `unselected` and `activate`; activation calls back with the item as sender.
// Items are placed by their centre (anchor (0.5, 0.5)).

#include <functional>

#include "stage/core/Node.h"

namespace stage {

using MenuCallback = std::function<void(Ref* sender)>;

// Binds a member handler such as `void Screen::menu_start(Ref* sender)`. The target
// is not retained: it is normally an ancestor of the menu, which the menu keeps
// alive while the item activates.
template <class T>
MenuCallback menuHandler(T* target, void (T::*handler)(Ref*)) {
    return [target, handler](Ref* sender) { (target->*handler)(sender); };
}

class MenuItem : public Node {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    MenuItem() = default;
    static MenuItem* create(MenuCallback callback = nullptr);
    bool init() override;
    virtual bool initWithCallback(MenuCallback callback);

    // Calls back, with this item as sender, unless the item is disabled.
    virtual void activate();
    // The finger went down on the item, or came back onto it.
    virtual void selected();
    // The finger left the item, was lifted or the touch was cancelled.
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

    // In the parent's space: the content size placed at position − anchor in points.
    Rect rect() const;
    // Whether a world point falls inside (0, 0, w, h) of the item's own space, so
    // scale and rotation of the item and its ancestors count.
    bool containsWorldPoint(const Vec2& worldPoint) const;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace stage
