#pragma once
// One segment of the road the hero runs on: a start cap, alternating middle tiles
// and an end cap at one of three height levels. A road object like any other, so
// it sits in the map's box list and takes part in the same collision tests; the
// invisible gap pieces between segments are roads without tiles.

#include "world/KXBox.h"

// Tile pictures of getRoadSpriteName: the normal set's four and the gold set's.
constexpr int kRoadSpriteCount = 8;

class KXRoad : public KXBox {
public:
    // A segment on the start cap's frame; null (logged) when the frame is missing.
    static KXRoad* createRoad(int type);
    static KXRoad* createWithSpriteFrame(stage::SpriteFrame* frame, int type);
    // The picture of a tile index 0 .. 7 (null outside).
    static const char* getRoadSpriteName(int index);

    KXRoad();

    virtual int getRoadLength() const { return RoadLength; }
    virtual void setRoadLength(int length) { RoadLength = length; }
    virtual int getHight() const { return Hight; }
    virtual void setHight(int level) { Hight = level; }
    virtual int getLengthLine() const { return LengthLine; }
    virtual void setLengthLine(int width) { LengthLine = width; }
    virtual int getHightLine() const { return HightLine; }
    virtual void setHightLine(int y) { HightLine = y; }
    virtual bool getIsCanStand() const { return IsCanStand; }
    virtual void setIsCanStand(bool can) { IsCanStand = can; }
    virtual int getStandEffectType() const { return StandEffectType; }
    virtual void setStandEffectType(int type) { StandEffectType = type; }

    // Lays `length` middle tiles at height level `level`: the content size becomes
    // the tiles' width, and their height less the 11 points they stand above the
    // stand line; the stand line becomes the level's height.
    void initRoad(int type, int length, int level);
    // Lays the tiles from Type, RoadLength and HightLine.
    void initRoad();
    // A tile of an index, from the map's pool while it lasts.
    stage::Sprite* createSpriteWithType(int index);

    // What a segment that cannot hold the hero does when he lands on it.
    void standEffect(float speed);
    void down(float speed);
    void up(float speed);

    // Shows the tiles inside the window and hides the others; a segment neither
    // falls nor collides.
    void update(float dt) override;

private:
    stage::Sprite* layTile(int index);

    int RoadLength = 0;
    int Hight = 0;
    int LengthLine = 0;
    int HightLine = 0;
    bool IsCanStand = true;
    int StandEffectType = 0;
};
