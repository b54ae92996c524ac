#include "app/ZQMessageBox.h"

#include "stage/ui/Menu.h"

namespace {

constexpr stage::Color4B kCoverColour{0, 0, 0, 160};
constexpr int kMenuZOrder = 100;

}  // namespace

ZQMessageBox* ZQMessageBox::create() {
    return stage::createObject<ZQMessageBox>();
}

bool ZQMessageBox::init() {
    menu = nullptr;
    return initWithColor(kCoverColour);
}

void ZQMessageBox::onEnter() {
    stage::LayerColor::onEnter();
    addTouchListener();
}

void ZQMessageBox::onEnterTransitionDidFinish() {
    stage::LayerColor::onEnterTransitionDidFinish();
}

void ZQMessageBox::onExit() {
    stage::LayerColor::onExit();
    removeTouchListener();
}

void ZQMessageBox::addTouchListener() {
    setTouchEnabled(true);
}

void ZQMessageBox::removeTouchListener() {
    setTouchEnabled(false);
}

bool ZQMessageBox::onTouchBegan(stage::Touch* /*touch*/, stage::Event* /*event*/) {
    return true;
}

void ZQMessageBox::onTouchMoved(stage::Touch* /*touch*/, stage::Event* /*event*/) {}
void ZQMessageBox::onTouchEnded(stage::Touch* /*touch*/, stage::Event* /*event*/) {}
void ZQMessageBox::onTouchCancelled(stage::Touch* /*touch*/, stage::Event* /*event*/) {}

void ZQMessageBox::setSeletor(stage::MenuItem* first, stage::MenuItem* second) {
    stage::Menu* items = stage::Menu::create(first, second);
    if (items == nullptr) return;
    items->setPosition(0, 0);
    addChild(items, kMenuZOrder);
    menu = items;
}

void ZQMessageBox::setMyMenu(stage::Menu* newMenu) {
    if (newMenu == nullptr) return;
    menu = newMenu;
    addChild(newMenu, kMenuZOrder);
}
