#pragma once
// The base of every popup screen: a modal cover (ZQModalLayer) that slides in
// from above and out again, and claims every touch from the end of its entrance
// (also while it slides in and out). Subclasses call init first and then build
// their content; owners open them with bornOnLayer, normally at z 500.

#include "app/ZQModalLayer.h"

namespace stage {
class Menu;
}
class ZQMenuItemSprite;

class ZQCoverLayer : public ZQModalLayer {
public:
    // An empty page that its caller fills; null when init fails.
    static ZQCoverLayer* create();
    ZQCoverLayer() : ZQModalLayer(ClaimTouches::OnTransitionFinished) {}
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

private:
    stage::Menu* myMenu = nullptr;
    ZQMenuItemSprite* backItem = nullptr;  // a child of the menu
};
