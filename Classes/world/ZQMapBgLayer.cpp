/*
 * Builds the scenery and keeps it filled while the road scrolls. Each layer has a left line, the x
 * where its next sprite goes; sprites move between the layer's free list and SpriteArray, the list
 * of those placed. Each updateForMove shifts the placed sprites, recycles those that have left the
 * screen, then moves the left lines by the same amount and lays sprites until the lines are past
 * the right edge. A sprite's z-order tells its layer and its tag tells its picture, so both must
 * stay as makeBgSprite set them. The pool and the containers have to exist before exchangeBgType
 * lays anything.
 */
#include "world/ZQMapBgLayer.h"

#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/GameRandom.h"

namespace {

constexpr const char* kTag = "background";
// Sprites are laid until a layer's left line is past the right edge of the screen,
// and recycled once their right edge is this far beyond the left edge.
constexpr float kLayEdgeX = 800;
constexpr float kRecycleEdgeX = -100;

constexpr const char* kSkyStripPicture = "fxcs_tk_0.png";
constexpr stage::Vec2 kSkyStripAnchor(0.5f, 0.1f);
constexpr float kSkyStripScaleX = 85;
constexpr const char* kPlanetFrame = "fxcs_xx_0.png";
constexpr stage::Vec2 kPlanetPosition(490, 380);
constexpr const char* kWasteLandContainerFrame = "fxcs_guang1.png";
constexpr const char* kGoldContainerFrame = "taikong_zj_0.png";

// Serves as both tag and z-order, which puts the tint in front of the two holders.
constexpr int kColorLayerTag = 911;
constexpr stage::Vec2 kColorLayerPosition(400, 240);
constexpr float kColorLayerScale = 16;
// The result is 2 x source x destination: a mid-grey source (0.5) leaves the scenery as it is, a
// darker one darkens it and a brighter one brightens it.
constexpr stage::BlendFunc kColorLayerBlend = {stage::BLEND_DST_COLOR, stage::BLEND_SRC_COLOR};
constexpr float kColorShowSeconds = 1.5f;
constexpr int kColorShowBlinks = 6;
constexpr float kColorHideSeconds = 0.7f;
constexpr int kColorHideBlinks = 3;

double randomUnit() {
    return stage::GameRandom::get().nextUnit();
}

// (int)(r x 100) modulo the count, as every picture choice of the background draws.
int randomIndex(int count) {
    // r = 0.5 with 3 pictures gives 50 % 3 = 2. The draw is slightly uneven: of the 100 steps,
    // index 0 gets 34 and the other two get 33 each.
    return static_cast<int>(randomUnit() * 100) % count;
}

// The frame as a sprite; a missing frame (logged by the engine) gives an empty
// sprite, so that the scenery's structure stands whatever the install lacks.
stage::Sprite* frameSprite(const char* frame) {
    stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : stage::Sprite::create();
}

stage::Sprite* pictureSprite(const char* file) {
    stage::Sprite* sprite = stage::Sprite::create(file);
    return sprite != nullptr ? sprite : stage::Sprite::create();
}

const BgLayerRow& layerRow(int layer) {
    return kBgLayerTable[layer];
}

int firstLayerOfType(int type) {
    return type * kBgLayersPerType;
}

bool isBgType(int type) {
    return type == 0 || type == 1;
}

}  // namespace

ZQMapBgLayer* ZQMapBgLayer::create() {
    return stage::createObject<ZQMapBgLayer>();
}

// Gives up the references taken by setSpriteArray and initBgSpriteFreeArray.
ZQMapBgLayer::~ZQMapBgLayer() {
    setSpriteArray(nullptr);
    for (stage::RefList<stage::Sprite>*& list : freeLists) {
        if (list != nullptr) list->release();
        list = nullptr;
    }
}

bool ZQMapBgLayer::init() {
    if (!stage::Layer::init()) return false;
    // The order matters: initData makes the lists and the pool, initBaseBg the containers, and
    // exchangeBgType needs both to lay the first sprites.
    initData();
    initBaseBg();
    exchangeBgType(0);
    initEffectLayer();
    return true;
}

void ZQMapBgLayer::setSpriteArray(stage::RefList<stage::Sprite>* sprites) {
    // Retained before the old list is released, so setting the same list again cannot destroy it.
    if (sprites != nullptr) sprites->retain();
    if (SpriteArray != nullptr) SpriteArray->release();
    SpriteArray = sprites;
}

// --- building ---------------------------------------------------------------------

void ZQMapBgLayer::initData() {
    // Starts each line at half a gap: -0.5 for layer 0, 450 for layer 5, and a draw within -25..25
    // for the layers with a random gap.
    for (int layer = 0; layer < kBgLayerCount; ++layer)
        leftLines[layer] = getExtraLeftlineMove(bgLayerZOrder(layer)) / 2;
    BgType = 0;
    setSpriteArray(stage::RefList<stage::Sprite>::create());
    initBgSpriteFreeArray();
}

// Makes pictureCount x copiesEach sprites per layer, for example 3 x 3 = 9 for layer 0 and 5 x 8 =
// 40 for layer 2. A list left from an earlier call is released first.
void ZQMapBgLayer::initBgSpriteFreeArray() {
    for (int layer = 0; layer < kBgLayerCount; ++layer) {
        if (freeLists[layer] != nullptr) freeLists[layer]->release();
        freeLists[layer] = stage::RefList<stage::Sprite>::create();
        freeLists[layer]->retain();
        const BgLayerRow& row = layerRow(layer);
        for (int index = 0; index < row.pictureCount; ++index) {
            for (int copy = 0; copy < row.copiesEach; ++copy) {
                stage::Sprite* sprite = makeBgSprite(layer, index);
                if (sprite == nullptr) {
                    STAGE_LOG_WARN(kTag, "background picture '%s' is missing",
                                   getRandomSpriteWithZorder(bgLayerZOrder(layer), index));
                    // Further copies would fail in the same way, so this picture is logged once
                    // and the loop goes on with the next one.
                    break;
                }
                freeLists[layer]->append(sprite);
            }
        }
    }
}

stage::Sprite* ZQMapBgLayer::makeBgSprite(int layer, int index) {
    const int zOrder = bgLayerZOrder(layer);
    const char* name = getRandomSpriteWithZorder(zOrder, index);
    stage::SpriteFrame* frame = stage::SpriteFrameCache::get().spriteFrameByName(name);
    if (frame == nullptr) return nullptr;
    stage::Sprite* sprite = stage::Sprite::createWithSpriteFrame(frame);
    if (sprite == nullptr) return nullptr;
    // recycleSprite, updateForMove and getBasePointY read the layer back from this z-order, and
    // the pool search compares the tag with the wanted picture index.
    sprite->setLocalZOrder(zOrder);
    sprite->setTag(index);
    // With the anchor in the lower left corner a sprite's x is its left edge, which the left lines
    // and the recycling test rely on.
    sprite->setAnchorPoint(stage::Vec2(0, 0));
    return sprite;
}

void ZQMapBgLayer::initBaseBg() {
    initBaseWasteLand();
    initBaseGoldArea();
}

void ZQMapBgLayer::initBaseWasteLand() {
    // Behind both holders, so it shows with either background type.
    stage::Sprite* sky = pictureSprite(kSkyStripPicture);
    sky->setPosition(stage::Director::get().getWinSize().width / 2, 0);
    sky->setAnchorPoint(kSkyStripAnchor);
    sky->setScaleX(kSkyStripScaleX);
    addChild(sky);

    WasterLandBatchNode = stage::Layer::create();
    addChild(WasterLandBatchNode);
    stage::Sprite* planet = frameSprite(kPlanetFrame);
    planet->setPosition(kPlanetPosition);
    WasterLandBatchNode->addChild(planet);
    addContainers(WasterLandBatchNode, firstLayerOfType(0), kWasteLandContainerFrame);

    // Taken after addContainers, which fills containers[0].
    stage::Node* ruins = containers[0];
    for (const BgGlow& glow : kBgGlows) {
        stage::Sprite* sprite = frameSprite(glow.frame);
        sprite->setPosition(glow.position);
        sprite->setScale(glow.scale);
        // The negative z-order keeps the glow behind the ruins, whose sprites have z-order 100.
        ruins->addChild(sprite, -1);
        // One cycle lasts 3.5 + 2.5 = 6 s for the first glow and 2.5 + 1.5 = 4 s for the second,
        // so the two pulse out of step.
        sprite->runAction(stage::RepeatForever::create(
            stage::Sequence::create(stage::FadeTo::create(glow.fadeOutSeconds, kBgGlowDimOpacity),
                                    stage::FadeTo::create(glow.fadeInSeconds, 255))));
    }
}

void ZQMapBgLayer::initBaseGoldArea() {
    GoldBatchNode = stage::Layer::create();
    addChild(GoldBatchNode);
    addContainers(GoldBatchNode, firstLayerOfType(1), kGoldContainerFrame);
}

// Invisible parents of a type's four layers, so that one move of a container
// shifts its whole layer (the vertical parallax).
void ZQMapBgLayer::addContainers(stage::Layer* holder, int firstLayer, const char* frameName) {
    for (int layer = firstLayer; layer < firstLayer + kBgLayersPerType; ++layer) {
        stage::Sprite* container = frameSprite(frameName);
        container->setOpacity(0);
        container->setAnchorPoint(stage::Vec2(0, 0));
        container->setPosition(0, 0);
        // Within a holder a higher layer number is drawn further in front.
        holder->addChild(container, bgLayerZOrder(layer), bgLayerZOrder(layer));
        containers[layer] = container;
    }
}

// The tint is a child of this layer rather than of a holder, so it covers either background type.
// It stays hidden until showEffectLayer.
void ZQMapBgLayer::initEffectLayer() {
    colorLayer = pictureSprite(kBossColorPictures[kDefaultBossColorType]);
    colorLayer->setPosition(kColorLayerPosition);
    colorLayer->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    colorLayer->setScale(kColorLayerScale);
    colorLayer->setBlendFunc(kColorLayerBlend);
    colorLayer->setVisible(false);
    addChild(colorLayer, kColorLayerTag, kColorLayerTag);
}

// --- background type ------------------------------------------------------------------

void ZQMapBgLayer::exchangeBgType(int type) {
    if (!isBgType(type)) {
        STAGE_LOG_WARN(kTag, "no background type %d: the scenery stays as it is", type);
        return;
    }
    // Must come before the laying: it returns the placed sprites to the pool, where the new layout
    // can find them, and moves the left lines back to the start.
    resetLeftLine();
    createBaseBg(type);
    WasterLandBatchNode->setVisible(type == 0);
    GoldBatchNode->setVisible(type == 1);
}

void ZQMapBgLayer::createBaseBg(int type) {
    // Stored even when it is neither 0 nor 1; then nothing is laid, and updateForAddSprite and
    // updateHorizontalPosition do nothing.
    BgType = type;
    if (!isBgType(type)) return;
    for (int layer = firstLayerOfType(type); layer < firstLayerOfType(type) + kBgLayersPerType; ++layer)
        updateForAddBg(layer);
}

void ZQMapBgLayer::resetLeftLine() {
    // recycleSprite leaves SpriteArray untouched, so the loop may walk it; the list is emptied
    // afterwards.
    for (stage::Sprite* sprite : *SpriteArray)
        recycleSprite(sprite);
    SpriteArray->removeAll();
    // Resets the lines of both types, with new draws for the random gaps.
    for (int layer = 0; layer < kBgLayerCount; ++layer)
        leftLines[layer] = getExtraLeftlineMove(bgLayerZOrder(layer)) / 2;
}

void ZQMapBgLayer::recycleSprite(stage::Sprite* sprite) {
    // Into the free list first: the list's reference keeps the sprite alive once
    // its container lets it go.
    freeLists[bgLayerOfZOrder(sprite->getLocalZOrder())]->append(sprite);
    sprite->removeFromParent(false);
}

// --- scrolling ----------------------------------------------------------------------------

void ZQMapBgLayer::updateForMove(float gap) {
    for (stage::Sprite* sprite : *SpriteArray) {
        const float factor = layerRow(bgLayerOfZOrder(sprite->getLocalZOrder())).scrollFactor;
        sprite->setPositionX(sprite->getPositionX() - factor * gap);
    }
    updateForRemoveBg();
    updateForAddSprite(gap);
}

void ZQMapBgLayer::updateForRemoveBg() {
    // A sprite 300 points wide is gone once its x is -400 or less.
    auto gone = [](const stage::Sprite* sprite) {
        return sprite->getPositionX() + sprite->getContentSize().width <= kRecycleEdgeX;
    };
    bool any = false;
    for (stage::Sprite* sprite : *SpriteArray) {
        if (!gone(sprite)) continue;
        recycleSprite(sprite);
        any = true;
    }
    // Removal waits until the walk is over, since taking entries out would disturb the loop.
    // Recycling changes neither position nor width, so the test picks the same sprites again.
    if (any) SpriteArray->removeIf(gone);
}

void ZQMapBgLayer::updateForAddSprite(float gap) {
    if (!isBgType(BgType)) return;
    for (int layer = firstLayerOfType(BgType); layer < firstLayerOfType(BgType) + kBgLayersPerType; ++layer) {
        // Uses the same factor as the sprites in updateForMove; with another one, gaps or overlaps
        // would grow between the sprites already placed and the next.
        leftLines[layer] -= layerRow(layer).scrollFactor * gap;
        updateForAddBg(layer);
    }
}

void ZQMapBgLayer::updateForAddBg(int layer) {
    if (layer < 0 || layer >= kBgLayerCount || layerGivenUp[layer]) return;
    stage::Node* container = containers[layer];
    const int zOrder = bgLayerZOrder(layer);
    const BgLayerRow& row = layerRow(layer);
    // Layer 5 starts at 450; a sprite 120 wide moves the line to 450 + 120 + 900 = 1470, which
    // ends the loop. At factor 0.07 the road then scrolls about 9,571 points before the line is
    // back at 800 and the next sprite is laid.
    while (leftLines[layer] <= kLayEdgeX) {
        stage::Sprite* sprite = getSpriteWithZorderAndName(zOrder, randomIndex(row.pictureCount));
        if (sprite == nullptr) {
            giveUpLayer(layer, "a picture is missing");
            return;
        }
        sprite->setPosition(leftLines[layer], getBasePointY(sprite));
        container->addChild(sprite);
        const float width = sprite->getContentSize().width;
        // Drawn once and kept, because each call gives a new random gap.
        const float advance = width + getExtraLeftlineMove(zOrder);
        // A picture (a damaged sheet rect) that its gaps can eat up would lay sprites on
        // one spot, or wander back and forth, for ever: hundreds of sprites in one frame.
        if (width + bgNarrowestGap(row) <= 0) {
            giveUpLayer(layer, "its pictures are too narrow for its gaps");
            return;
        }
        leftLines[layer] += advance;
    }
}

void ZQMapBgLayer::giveUpLayer(int layer, const char* reason) {
    // Nothing clears this flag, so later calls of updateForAddBg return at once, also after a
    // change of type.
    layerGivenUp[layer] = true;
    STAGE_LOG_WARN(kTag, "background layer %d stays empty: %s", layer, reason);
}

// Sets the containers' y from scratch on each call, so nothing adds up over frames. A positive
// rise moves the scenery down: with rise 100 and offset 10, layer 2 goes to -12 - 10 = -22.
void ZQMapBgLayer::updateHorizontalPosition(float rise, float offset) {
    if (!isBgType(BgType)) return;
    for (int layer = firstLayerOfType(BgType); layer < firstLayerOfType(BgType) + kBgLayersPerType; ++layer)
        containers[layer]->setPositionY(-rise * layerRow(layer).scrollFactor - offset);
}

// --- pictures and pool ----------------------------------------------------------------------

float ZQMapBgLayer::getExtraLeftlineMove(int zOrder) {
    if (!isBgLayerZOrder(zOrder)) return 0;
    const BgLayerRow& row = layerRow(bgLayerOfZOrder(zOrder));
    if (!row.randomGap) return row.extraGap;
    // r = 0 gives -50, an overlap, and r = 0.75 gives 25; 50 itself is not reached.
    return static_cast<float>((randomUnit() - 0.5) * kBgRandomGapSpan);
}

const char* ZQMapBgLayer::getRandomSpriteWithZorder(int zOrder, int index) {
    if (!isBgLayerZOrder(zOrder)) return nullptr;
    const BgLayerRow& row = layerRow(bgLayerOfZOrder(zOrder));
    if (index == -1) index = randomIndex(row.pictureCount);
    // Keeps the lookup inside the layer's own pictures: index 1 of layer 2 reads entry 6 + 1 = 7,
    // while index 5 would already be a cloud.
    if (index < 0 || index >= row.pictureCount) return nullptr;
    return kBgPictureNames[row.firstPicture + index];
}

stage::Sprite* ZQMapBgLayer::getSpriteWithZorderAndName(int zOrder, int index) {
    if (!isBgLayerZOrder(zOrder)) return nullptr;
    const int layer = bgLayerOfZOrder(zOrder);
    stage::RefList<stage::Sprite>* freeList = freeLists[layer];
    for (stage::Sprite* sprite : *freeList) {
        if (sprite->getTag() != index) continue;
        // Appended before it leaves the free list, so a list holds the sprite throughout. Removing
        // inside the loop is possible because the function returns right after.
        SpriteArray->append(sprite);
        freeList->remove(sprite);
        return sprite;
    }
    STAGE_LOG_WARN(kTag, "NOT ENOUGH BG SPRITE");
    // The pool grows: the new sprite joins the free list when it scrolls out.
    stage::Sprite* sprite = makeBgSprite(layer, index);
    // Null when the frame is not loaded; updateForAddBg then gives the layer up.
    if (sprite != nullptr) SpriteArray->append(sprite);
    return sprite;
}

int ZQMapBgLayer::getFreeSpriteCount(int layer) const {
    if (layer < 0 || layer >= kBgLayerCount || freeLists[layer] == nullptr) return 0;
    return static_cast<int>(freeLists[layer]->count());
}

float ZQMapBgLayer::getBasePointY(stage::Sprite* sprite) {
    const int zOrder = sprite->getLocalZOrder();
    if (!isBgLayerZOrder(zOrder)) return 0;
    const BgLayerRow& row = layerRow(bgLayerOfZOrder(zOrder));
    // A cloud 150 points high gets y = 570 - 150 = 420, so clouds of different heights share a top
    // edge at 570.
    return row.baseYLessHeight ? row.baseY - sprite->getContentSize().height : row.baseY;
}

stage::Layer* ZQMapBgLayer::getCurrentBatch(int /*unused*/) {
    if (BgType == 1) return GoldBatchNode;
    if (BgType == 0) return WasterLandBatchNode;
    // Reached when setBgType or createBaseBg has stored another type.
    return nullptr;
}

// --- boss colour ------------------------------------------------------------------------------

void ZQMapBgLayer::showEffectLayer(int npcType) {
    const char* picture = kBossColorPictures[getBossFightColorType(npcType)];
    colorLayer->setVisible(true);
    stage::Texture2D* texture = stage::TextureCache::get().addImage(picture);
    // If the picture cannot be loaded, the layer blinks in with the one it already has.
    if (texture != nullptr) colorLayer->setTexture(texture);
    colorLayer->setBlendFunc(kColorLayerBlend);
    colorLayer->runAction(stage::Blink::create(kColorShowSeconds, kColorShowBlinks));
}

void ZQMapBgLayer::hideEffectLayer() {
    colorLayer->runAction(
        stage::Sequence::create(stage::Blink::create(kColorHideSeconds, kColorHideBlinks),
                                stage::CallFunc::create([this] { hideEffectLayerCallBack(); })));
}

void ZQMapBgLayer::hideEffectLayerCallBack() {
    colorLayer->setVisible(false);
}

// Type 5 gives colour 2, while type 2 is not in the table and gives the default, 4. The results
// stay within 0..6, so showEffectLayer can use them directly as an index into the pictures.
int ZQMapBgLayer::getBossFightColorType(int npcType) {
    for (const BossColorRow& row : kBossColorTable)
        if (row.npcType == npcType) return row.colorType;
    return kDefaultBossColorType;
}
