/*
 * Follows one press from touch down to release. onTouchBegan picks an item and starts tracking,
 * onTouchMoved shifts the pressed look between items, and onTouchEnded activates the item under
 * the finger. Cancelling, disabling and leaving the stage go through releasePress instead, which
 * ends the press without activation. tracking_ can be true while pressed_ is null, when the finger
 * has slid off the items.
 */
#include "stage/ui/Menu.h"

#include "stage/core/Director.h"
#include "stage/core/TouchDispatcher.h"

namespace stage {

namespace {

TouchDispatcher& dispatcher() {
    return Director::get().getTouchDispatcher();
}

bool isShownWithAncestors(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Menu* Menu::create() {
    return create(std::vector<MenuItem*>{});
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createObject<Menu>(&Menu::initWithItems, items);
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size window = Director::get().getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(window);
    // With the anchor ignored, the menu's origin lands on this point: in a 960 by 640 window it is
    // (480, 320), so an item at (0, 0) appears there if the menu's parent is not moved.
    setPosition(window.width / 2, window.height / 2);
    enabled_ = true;
    tracking_ = false;
    int z = 0;
    for (MenuItem* item : items) {
        if (item == nullptr) continue;
        // z grows only for items that are added, so a, null, b gives a 0 and b 1.
        addChild(item, z++);
    }
    dispatcher().addListener(this, this, /*swallows=*/true);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) releasePress();
}

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/) {
    // A second finger is refused while a press is tracked.
    if (tracking_ || !enabled_ || touch == nullptr) return false;
    if (!isShownWithAncestors(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) return false;
    tracking_ = true;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!tracking_ || touch == nullptr) return;
    MenuItem* item = itemForTouch(touch);
    // Also covers a finger moving over empty space, where both are null.
    if (item == pressed_.get()) return;
    if (pressed_) pressed_->unselected();
    pressed_ = item;
    if (item != nullptr) item->selected();
}

void Menu::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    if (!tracking_) return;
    // The handler may remove the item, this menu or the screen that holds it, or
    // replace the scene; all of them must outlive the call.
    std::vector<RefPtr<Node>> keepAlive;
    for (Node* node = this; node != nullptr; node = node->getParent())
        keepAlive.emplace_back(node);
    RefPtr<MenuItem> item = std::move(pressed_);
    // Tracking ends before the handler runs, so an exit or disabling that it causes finds no press
    // to release.
    tracking_ = false;
    if (!item) return;
    item->unselected();
    // An item taken out of the menu while pressed is only released.
    if (item->getParent() != this) return;
    item->activate();
}

void Menu::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    releasePress();
}

void Menu::onEnter() {
    Layer::onEnter();
    if (!relistenOnEnter_) return;
    relistenOnEnter_ = false;
    dispatcher().addListener(this, this, /*swallows=*/true);
}

void Menu::onExit() {
    releasePress();
    Layer::onExit();
}

void Menu::cleanup() {
    // Only a listener that the cleanup itself removes comes back; one the game
    // removed stays removed.
    const bool wasListening = dispatcher().hasListener(this);
    Layer::cleanup();
    // Only ever set here, so a second cleanup before the next enter, which finds no listener, does
    // not lose the request.
    if (wasListening) relistenOnEnter_ = true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    if (touch == nullptr) return nullptr;
    const Vec2 location = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    // Goes backwards so that the item last in the child order wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

void Menu::releasePress() {
    if (!tracking_) return;
    RefPtr<MenuItem> item = std::move(pressed_);
    tracking_ = false;
    if (item) item->unselected();
}

}  // namespace stage
