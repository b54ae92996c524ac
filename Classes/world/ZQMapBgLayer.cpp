#include "world/ZQMapBgLayer.h"

ZQMapBgLayer* ZQMapBgLayer::create() {
    return stage::createObject<ZQMapBgLayer>();
}

ZQMapBgLayer::~ZQMapBgLayer() {
    if (SpriteArray != nullptr) SpriteArray->release();
    for (stage::RefList<stage::Sprite>*& list : freeLists) {
        if (list != nullptr) list->release();
        list = nullptr;
    }
}

bool ZQMapBgLayer::init() {
    return stage::Layer::init();
}

void ZQMapBgLayer::setSpriteArray(stage::RefList<stage::Sprite>* sprites) {
    if (sprites != nullptr) sprites->retain();
    if (SpriteArray != nullptr) SpriteArray->release();
    SpriteArray = sprites;
}

void ZQMapBgLayer::initData() {}
void ZQMapBgLayer::initBgSpriteFreeArray() {}
void ZQMapBgLayer::initBaseBg() {}
void ZQMapBgLayer::initBaseWasteLand() {}
void ZQMapBgLayer::initBaseGoldArea() {}
void ZQMapBgLayer::initEffectLayer() {}
void ZQMapBgLayer::exchangeBgType(int /*type*/) {}
void ZQMapBgLayer::createBaseBg(int /*type*/) {}
void ZQMapBgLayer::resetLeftLine() {}
void ZQMapBgLayer::updateForMove(float /*gap*/) {}
void ZQMapBgLayer::updateForRemoveBg() {}
void ZQMapBgLayer::updateForAddSprite(float /*gap*/) {}
void ZQMapBgLayer::updateForAddBg(int /*layer*/) {}
void ZQMapBgLayer::updateHorizontalPosition(float /*rise*/, float /*offset*/) {}
float ZQMapBgLayer::getExtraLeftlineMove(int /*zOrder*/) {
    return 0;
}
const char* ZQMapBgLayer::getRandomSpriteWithZorder(int /*zOrder*/, int /*index*/) {
    return nullptr;
}
stage::Sprite* ZQMapBgLayer::getSpriteWithZorderAndName(int /*zOrder*/, int /*index*/) {
    return nullptr;
}
float ZQMapBgLayer::getBasePointY(stage::Sprite* /*sprite*/) {
    return 0;
}
stage::Layer* ZQMapBgLayer::getCurrentBatch(int /*unused*/) {
    return nullptr;
}
void ZQMapBgLayer::showEffectLayer(int /*npcType*/) {}
void ZQMapBgLayer::hideEffectLayer() {}
void ZQMapBgLayer::hideEffectLayerCallBack() {}
int ZQMapBgLayer::getBossFightColorType(int /*npcType*/) {
    return kDefaultBossColorType;
}
void ZQMapBgLayer::recycleSprite(stage::Sprite* /*sprite*/) {}
stage::Sprite* ZQMapBgLayer::makeBgSprite(int /*layer*/, int /*index*/) {
    return nullptr;
}
stage::Node* ZQMapBgLayer::containerOfLayer(int /*layer*/) {
    return nullptr;
}
