#pragma once
// The base of every popup screen: a window-sized black layer at opacity 160 that
// claims every touch reaching it, so nothing underneath reacts while it is shown
// (also while it slides in and out). Subclasses call init first and then build
// their content; owners open them with bornOnLayer, normally at z 500.

#include "stage/core/Layer.h"

namespace stage {
class Menu;
}
class ZQMenuItemSprite;

class ZQCoverLayer : public stage::LayerColor {
public:
    // An empty page that its caller fills; null when init fails.
    static ZQCoverLayer* create();
    bool init() override;

    // Adds the popup to the parent at (0, 600) and slides it down to (0, 0) in 0.3 s.
    virtual void bornOnLayer(stage::Node* parent, int zOrder);
    // Slides up to (0, 600) in 0.2 s, then calls closeSelfCallBack (a subclass's
    // override when it has one).
    virtual void closeSelf();
    // Removes the popup from its parent with cleanup.
    virtual void closeSelfCallBack();
    // A close button of the picture, at the point in the menu's space, whose press
    // calls closeSelf. Nothing without a menu.
    virtual void addBackMenu(const char* picture, const stage::Vec2& position);
    virtual void backItemClick(stage::Ref* sender);
    // The menu is not owned: the subclass adds it as its own child.
    virtual stage::Menu* getMyMenu() const { return myMenu; }
    virtual void setMyMenu(stage::Menu* menu) { myMenu = menu; }
    virtual ZQMenuItemSprite* getBackItem() const { return backItem; }
    virtual void setBackItem(ZQMenuItemSprite* item) { backItem = item; }

    // Subclasses that override these call them first.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Claims every touch: a claimed touch reaches nothing beneath.
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;

private:
    stage::Menu* myMenu = nullptr;
    ZQMenuItemSprite* backItem = nullptr;  // a child of the menu
};
