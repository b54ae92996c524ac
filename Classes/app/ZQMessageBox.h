#pragma once
// The game's modal dialog frame: a modal cover (ZQModalLayer) that claims every
// touch from the moment it enters, so only the one menu placed on it can be used.
// Confirm boxes put their buttons on it; ZQTips builds the picture dialog on it.

#include "app/ZQModalLayer.h"

namespace stage {
class Menu;
class MenuItem;
}  // namespace stage

class ZQMessageBox : public ZQModalLayer {
public:
    // Null when init fails.
    static ZQMessageBox* create();
    ZQMessageBox() : ZQModalLayer(ClaimTouches::OnEnter) {}
    ~ZQMessageBox() override = default;

    // The menu on the box is in front of it and gets its touches first.
    bool init() override;

    // A menu of the two items at (0, 0), added at z 100 and kept as the menu.
    void setSeletor(stage::MenuItem* first, stage::MenuItem* second);
    // Adds the menu at z 100 and keeps it; null does nothing.
    void setMyMenu(stage::Menu* menu);

    // Touches claimed and let go, as ZQModalLayer's enter and leave handlers do for
    // every box already; these only forward to the same switch, and nothing in the
    // game needs to call them.
    void addTouchListener();
    void removeTouchListener();

private:
    stage::Menu* menu = nullptr;  // a child of the box
};
