#pragma once
// A menu item drawn from images: a normal one, one shown while pressed and an
// optional one shown while disabled. The images are the item's z-0 children (so
// children at negative z pass behind them) and the normal image sets its size.
//
// One node given as both normal and selected image is kept as the normal image
// only: such an item has no pressed look. A disabled item shows its disabled
// image (its normal one when it has none) and ignores presses.

#include "stage/ui/MenuItem.h"

namespace stage {

class MenuItemSprite : public MenuItem {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    MenuItemSprite() = default;
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  MenuCallback callback = nullptr);
    // Each image may be null (an item with no normal image has a zero size).
    virtual bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }
    // Replacing an image removes the old one with cleanup. Each image gets the
    // anchor (0, 0), so by default it covers the item's rectangle. A node that
    // already fills another slot is ignored as selected or disabled image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // An image removed by other code is forgotten, never left dangling.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

private:
    void forgetImage(const Node* node);
    void replaceImage(Node*& slot, Node* image);
    void showRestingImages();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace stage
