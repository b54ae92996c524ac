/*
 * Keeps up to three image nodes as children of a menu item and switches their visibility with its
 * state. The setters settle conflicts between slots, then go through replaceImage, which swaps the
 * children and ends in showRestingImages, the look of an unpressed item. A press overrides that
 * look until unselected restores it. The slots are plain pointers, so both removal overrides clear
 * them before the base class lets a child go.
 */
#include "stage/ui/MenuItemSprite.h"

namespace stage {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    return createObject<MenuItemSprite>(&MenuItemSprite::initWithImages, normal, selected, disabled,
                                        std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    // A node given as both selected and disabled image stays in the selected slot, because that
    // one is filled first and setDisabledImage then refuses it.
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (image == normalImage_) return;
    // Promoted from another slot: it stays a child and fills only this one.
    if (image != nullptr && image == selectedImage_) selectedImage_ = nullptr;
    if (image != nullptr && image == disabledImage_) disabledImage_ = nullptr;
    replaceImage(normalImage_, image);
    if (image != nullptr) setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image != nullptr && (image == normalImage_ || image == disabledImage_)) return;
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image != nullptr && (image == normalImage_ || image == selectedImage_)) return;
    replaceImage(disabledImage_, image);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (selectedImage_ == nullptr) return;  // no pressed look
    if (normalImage_ != nullptr) normalImage_->setVisible(false);
    if (disabledImage_ != nullptr) disabledImage_->setVisible(false);
    selectedImage_->setVisible(true);
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showRestingImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Without this check, a repeated setEnabled(true) during a press would reach showRestingImages
    // and drop the pressed look.
    if (enabled == isEnabled()) return;
    MenuItem::setEnabled(enabled);
    showRestingImages();
}

void MenuItemSprite::removeChild(Node* child, bool cleanup) {
    // Must come before the base call, which may release the last reference and destroy the child.
    // A child that fills no slot changes none of them.
    forgetImage(child);
    MenuItem::removeChild(child, cleanup);
}

void MenuItemSprite::removeAllChildren(bool cleanup) {
    normalImage_ = selectedImage_ = disabledImage_ = nullptr;
    MenuItem::removeAllChildren(cleanup);
}

void MenuItemSprite::forgetImage(const Node* node) {
    if (node == nullptr) return;
    if (node == normalImage_) normalImage_ = nullptr;
    if (node == selectedImage_) selectedImage_ = nullptr;
    if (node == disabledImage_) disabledImage_ = nullptr;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    Node* old = slot;
    // The new image joins before the old one leaves. One that is already a child, such as a
    // selected image promoted to normal, is not added twice.
    if (image != nullptr && image->getParent() != this) addChild(image, 0);
    if (image != nullptr) image->setAnchorPoint(Vec2(0, 0));
    slot = image;
    // The base removal: the slot already points at the new image.
    if (old != nullptr && old->getParent() == this) MenuItem::removeChild(old, true);
    showRestingImages();
}

void MenuItemSprite::showRestingImages() {
    const bool showDisabled = !isEnabled() && disabledImage_ != nullptr;
    if (normalImage_ != nullptr) normalImage_->setVisible(!showDisabled);
    if (selectedImage_ != nullptr) selectedImage_->setVisible(false);
    if (disabledImage_ != nullptr) disabledImage_->setVisible(showDisabled);
}

}  // namespace stage
