#pragma once
// The game's modal dialog frame: a full-screen black layer at opacity 160 that
// swallows every touch, so only the one menu placed on it can be used. Confirm
// boxes put their buttons on it; ZQTips builds the picture dialog on it.

#include "stage/core/Layer.h"

namespace stage {
class Menu;
class MenuItem;
}  // namespace stage

class ZQMessageBox : public stage::LayerColor {
public:
    // Null when init fails.
    static ZQMessageBox* create();
    ~ZQMessageBox() override = default;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;

    // Claims every touch: nothing under the box receives it. The menu on the box
    // is in front of it and gets its touches first.
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;

    // A menu of the two items at (0, 0), added at z 100 and kept as the menu.
    void setSeletor(stage::MenuItem* first, stage::MenuItem* second);
    // Adds the menu at z 100 and keeps it; null does nothing.
    void setMyMenu(stage::Menu* menu);

    void addTouchListener();
    void removeTouchListener();

private:
    stage::Menu* menu = nullptr;  // a child of the box
};
