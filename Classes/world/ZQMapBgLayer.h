#pragma once
// The scenery behind the road: four parallax layers of a ruined city (background
// type 0) or of space (type 1, the gold area), laid from pooled sprites that scroll
// left at a fraction of the road's speed, and the colour layer that tints the
// scenery while a boss fights. The map creates it and moves it every frame.

#include "stage/base/RefList.h"
#include "stage/core/Layer.h"
#include "stage/media/Sprite.h"
#include "world/ZQMapBgLayerTable.h"

class ZQMapBgLayer : public stage::Layer {
public:
    static ZQMapBgLayer* create();
    ZQMapBgLayer() = default;
    ~ZQMapBgLayer() override;
    bool init() override;

    virtual stage::Layer* getWasterLandBatchNode() const { return WasterLandBatchNode; }
    virtual void setWasterLandBatchNode(stage::Layer* node) { WasterLandBatchNode = node; }
    virtual stage::Layer* getGoldBatchNode() const { return GoldBatchNode; }
    virtual void setGoldBatchNode(stage::Layer* node) { GoldBatchNode = node; }
    // The sprites placed now; the layer holds a reference to the list.
    virtual stage::RefList<stage::Sprite>* getSpriteArray() const { return SpriteArray; }
    virtual void setSpriteArray(stage::RefList<stage::Sprite>* sprites);
    virtual int getBgType() const { return BgType; }
    virtual void setBgType(int type) { BgType = type; }

    void initData();
    void initBgSpriteFreeArray();
    void initBaseBg();
    void initBaseWasteLand();
    void initBaseGoldArea();
    void initEffectLayer();

    // Recycles every placed sprite and lays the layers of that type afresh.
    void exchangeBgType(int type);
    void createBaseBg(int type);
    void resetLeftLine();

    // Called by the map every frame with the distance the road scrolled.
    void updateForMove(float gap);
    void updateForRemoveBg();
    void updateForAddSprite(float gap);
    // Lays sprites of the layer (0 to 7) until its left line is past the screen.
    void updateForAddBg(int layer);
    // Vertical parallax: each layer of the current type rises by its scroll factor.
    void updateHorizontalPosition(float rise, float offset);

    // The extra gap after a sprite of the layer with that z-order (a new draw for
    // the layers with a random gap); 0 for a z-order that is no layer's.
    float getExtraLeftlineMove(int zOrder);
    // The picture name of that layer and index (-1: a random one); null for a
    // z-order that is no layer's.
    const char* getRandomSpriteWithZorder(int zOrder, int index);
    // A sprite of that picture from the pool, or a new one when the pool has none.
    stage::Sprite* getSpriteWithZorderAndName(int zOrder, int index);
    float getBasePointY(stage::Sprite* sprite);
    // The holder of the current type's containers; the argument is not used.
    stage::Layer* getCurrentBatch(int unused);

    // The boss's colour over the scenery, blinking in.
    void showEffectLayer(int npcType);
    // Blinks the colour layer out, then hides it.
    void hideEffectLayer();
    void hideEffectLayerCallBack();
    int getBossFightColorType(int npcType);

    // The sprites waiting in a layer's free list (0 for a layer that is not 0 to 7).
    int getFreeSpriteCount(int layer) const;

private:
    // Object Pool: every background sprite is made once per run. A sprite that
    // leaves the screen (or the layout) goes back to its layer's free list as it is;
    // placing it again sets its position, the only thing a user changes.
    void recycleSprite(stage::Sprite* sprite);
    // Null when the picture's frame is not loaded.
    stage::Sprite* makeBgSprite(int layer, int index);
    void addContainers(stage::Layer* holder, int firstLayer, const char* frameName);
    // A layer that cannot lay a sprite (a broken install) stays empty, logged once.
    void giveUpLayer(int layer, const char* reason);

    float leftLines[kBgLayerCount] = {};
    stage::Layer* WasterLandBatchNode = nullptr;
    stage::Layer* GoldBatchNode = nullptr;
    stage::RefList<stage::Sprite>* SpriteArray = nullptr;
    int BgType = 0;
    stage::RefList<stage::Sprite>* freeLists[kBgLayerCount] = {};
    stage::Sprite* colorLayer = nullptr;  // a child of this layer
    bool layerGivenUp[kBgLayerCount] = {};
    // Each layer's invisible parent inside its holder, made once in init.
    stage::Node* containers[kBgLayerCount] = {};
};
