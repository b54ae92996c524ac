/*
 * Adds a single menu to the modal cover, either built from two items or handed in ready-made, and
 * remembers it.
 */
#include "app/ZQMessageBox.h"

#include "stage/ui/Menu.h"

namespace {

constexpr int kMenuZOrder = 100;

}  // namespace

ZQMessageBox* ZQMessageBox::create() {
    return stage::createObject<ZQMessageBox>();
}

bool ZQMessageBox::init() {
    menu = nullptr;
    return ZQModalLayer::init();
}

void ZQMessageBox::addTouchListener() {
    setTouchEnabled(true);
}

void ZQMessageBox::removeTouchListener() {
    setTouchEnabled(false);
}

void ZQMessageBox::setSeletor(stage::MenuItem* first, stage::MenuItem* second) {
    stage::Menu* items = stage::Menu::create(first, second);
    if (items == nullptr) return;
    // The menu's origin is put on the box's corner, so the items' positions read as box
    // coordinates.
    items->setPosition(0, 0);
    addChild(items, kMenuZOrder);
    menu = items;
}

void ZQMessageBox::setMyMenu(stage::Menu* newMenu) {
    if (newMenu == nullptr) return;
    menu = newMenu;
    addChild(newMenu, kMenuZOrder);
}
