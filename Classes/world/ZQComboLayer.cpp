#include "world/ZQComboLayer.h"

ZQComboLayer* ZQComboLayer::create() {
    return stage::createObject<ZQComboLayer>();
}

bool ZQComboLayer::init() {
    return stage::Layer::init();
}
void ZQComboLayer::onEnter() {
    stage::Layer::onEnter();
}
void ZQComboLayer::onExit() {
    stage::Layer::onExit();
}
void ZQComboLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
}
void ZQComboLayer::showCombo(int /*n*/) {}
void ZQComboLayer::hideCombo() {}
void ZQComboLayer::hideComboCallBack() {}
