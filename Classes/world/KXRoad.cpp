#include "world/KXRoad.h"

#include <cmath>

#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerTables.h"

namespace {

// Tile indexes within a set of roadTileTable.
constexpr int kStartCapTile = 0;
constexpr int kMiddleTile = 1;
constexpr int kEndCapTile = 3;
constexpr int kGoldTileSet = 4;

// Neighbouring tiles overlap by 2 points; the stand line lies 11 points below the tiles' top.
constexpr int kTileOverlap = 2;
constexpr float kBelowTileTop = 11;

// A segment that cannot hold the hero moves away at 100 points a second.
constexpr int kStandEffectActionTag = 1;
constexpr int kStandEffectSink = 0;
constexpr int kStandEffectRise = 1;
constexpr float kMoveSpeed = 100;
constexpr float kSinkBelow = 200;
constexpr float kRiseAbove = 800;

}  // namespace

KXRoad* KXRoad::createRoad(int type) {
    const char* startCap = getRoadSpriteName(kStartCapTile);
    stage::SpriteFrame* frame = stage::SpriteFrameCache::get().spriteFrameByName(startCap);
    if (frame == nullptr) {
        STAGE_LOG_ERROR("world", "Invalid spriteFrameName: %s", startCap);
        return nullptr;
    }
    return createWithSpriteFrame(frame, type);
}

KXRoad* KXRoad::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    if (frame == nullptr) return nullptr;
    // The kind comes before the picture, as the segment's own initialisation expects.
    return stage::createObject<KXRoad>([&](KXRoad& road) {
        road.initData(type);
        return road.initWithSpriteFrame(frame);
    });
}

const char* KXRoad::getRoadSpriteName(int index) {
    if (index < 0 || index >= kRoadSpriteCount) return nullptr;
    return roadTileTable[static_cast<std::size_t>(index)].picture;
}

KXRoad::KXRoad() {
    scheduleUpdate();
}

void KXRoad::initRoad(int type, int length, int level) {
    IsCanStand = true;
    StandEffectType = kStandEffectSink;
    // Only the tiles are seen.
    setOpacity(0);
    setType(type);
    RoadLength = length;
    Hight = level;
    HightLine = 0;
    initRoad();
    setContentSize(
        stage::Size(static_cast<float>(LengthLine), static_cast<float>(HightLine) - kBelowTileTop));
    setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    HightLine = roadStandHeightTable[static_cast<std::size_t>(Hight)];
}

void KXRoad::initRoad() {
    LengthLine = 0;
    const int set = getType() == BOX_ROAD_GOLD ? kGoldTileSet : 0;
    stage::Sprite* start = layTile(set + kStartCapTile);
    const float startWidth = start == nullptr ? 0 : start->getContentSize().width;
    const float startHeight = start == nullptr ? 0 : start->getContentSize().height;
    if (start != nullptr)
        LengthLine = static_cast<int>(static_cast<float>(LengthLine) + startWidth) - kTileOverlap;
    for (int i = 0; i < RoadLength; ++i) {
        stage::Sprite* middle = layTile(set + kMiddleTile + i % 2);
        if (middle == nullptr) continue;
        LengthLine =
            static_cast<int>(static_cast<float>(LengthLine) + middle->getContentSize().width) - kTileOverlap;
    }
    // The end cap adds the start cap's width, without an overlap.
    layTile(set + kEndCapTile);
    LengthLine = static_cast<int>(static_cast<float>(LengthLine) + startWidth);
    HightLine = static_cast<int>(static_cast<float>(HightLine) + startHeight);
}

// A tile anchored at its bottom-left corner where the laid tiles end; null (and
// nothing laid) when its picture is missing.
stage::Sprite* KXRoad::layTile(int index) {
    stage::Sprite* tile = createSpriteWithType(index);
    if (tile == nullptr) return nullptr;
    tile->setAnchorPoint(stage::Vec2(0, 0));
    tile->setPosition(stage::Vec2(static_cast<float>(LengthLine), static_cast<float>(HightLine)));
    tile->setVisible(true);
    addChild(tile);
    return tile;
}

stage::Sprite* KXRoad::createSpriteWithType(int index) {
    if (KXMapLayer* map = KXGameMediator::sharedMediator()->getMapLayer())
        if (stage::Sprite* pooled = map->takeRoadSprite(index)) return pooled;
    const char* name = getRoadSpriteName(index);
    if (name == nullptr) return nullptr;
    stage::Sprite* tile = stage::Sprite::createWithSpriteFrameName(name);
    if (tile != nullptr) tile->setTag(index);
    return tile;
}

void KXRoad::standEffect(float speed) {
    if (IsCanStand) return;
    if (StandEffectType == kStandEffectRise)
        up(speed);
    else if (StandEffectType == kStandEffectSink)
        down(speed);
}

// The speed argument is the map's; the segment moves at its own pace.
void KXRoad::down(float /*speed*/) {
    if (getActionByTag(kStandEffectActionTag) != nullptr) return;
    const float distance = getContentSize().height + kSinkBelow;
    stage::Action* sink = stage::MoveBy::create(distance / kMoveSpeed, stage::Vec2(0, -distance));
    sink->setTag(kStandEffectActionTag);
    runAction(sink);
}

void KXRoad::up(float /*speed*/) {
    if (getActionByTag(kStandEffectActionTag) != nullptr) return;
    const float distance = getContentSize().height + kRiseAbove - getPositionY();
    stage::Action* rise = stage::MoveBy::create(std::fabs(distance) / kMoveSpeed, stage::Vec2(0, distance));
    rise->setTag(kStandEffectActionTag);
    runAction(rise);
}

void KXRoad::update(float /*dt*/) {
    const float window = stage::Director::get().getWinSize().width;
    // Built once: every tile shares the segment's way to the window.
    const stage::AffineTransform toWorld = nodeToWorldTransform();
    for (stage::Node* tile : getChildren()) {
        const float x = toWorld.apply(tile->getPosition()).x;
        const float width = tile->getContentSize().width;
        tile->setVisible(!(x - width > window || x + width < 0));
    }
}
