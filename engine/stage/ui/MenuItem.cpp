#include "stage/ui/MenuItem.h"

namespace stage {

MenuItem* MenuItem::create(MenuCallback callback) {
    return createObject<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // A copy, so a handler that replaces the item's callback (or destroys the
    // item's owner) does not destroy the function while it runs.
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    const Vec2 anchor = getAnchorPointInPoints();
    return Rect(getPosition() - anchor, getContentSize());
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

}  // namespace stage
