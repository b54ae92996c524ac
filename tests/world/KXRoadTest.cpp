// Road segments: the tiles they lay and the size that follows, the stand heights,
// the tiles shown only near the window, the tile pools they draw on, and the
// plane ride's segments that sink or rise under the hero.

#include "world/KXRoad.h"

#include <gtest/gtest.h>

#include "MapLayerFixture.h"
#include "stage/media/SpriteFrameCache.h"
#include "world/KXMapLayer.h"

namespace {

// Builds road segments on a level frozen right after its load and checks the numbers a run depends
// on: tile order, width, stand height, visibility and pool use. The first fixture only builds the
// level, so its tests call a segment's methods by hand; the second starts a full run, because
// sinking and rising need frames to be stepped. A segment is created, then laid out by initRoad,
// and only then placed, since its size comes from the layout.
class KXRoadTest : public maptest::MapLayerFixture {
protected:
    void SetUp() override {
        MapLayerFixture::SetUp();
        buildLevel();
    }

    // A segment in the object layer with its left end at world x `left`.
    static KXRoad* segmentWithLeftEndAt(float left, int tiles = 1) {
        KXRoad* road = KXRoad::createRoad(BOX_ROAD);
        road->initRoad(BOX_ROAD, tiles, 0);
        // The anchor is the centre, so half the width is added: one middle tile gives 62 + 62 + 64
        // = 188, and a left end at 0 puts the segment at x 94. initRoad has to run first, as it
        // sets the width read here.
        road->setPosition(left + road->getContentSize().width / 2, 50);
        map()->getBoxBatchNode()->addChild(road, 10);
        return road;
    }
};

TEST_F(KXRoadTest, ASegmentIsAStartCapAlternatingMiddleTilesAndAnEndCap) {
    struct Case {
        int type;
        int tiles;
        int level;
        std::vector<int> tags;
        int width;
        int stand;
    };
    // Each middle tile adds 62 to the width: four of them give 62 + 248 + 64 = 374. The stand
    // height follows the level, 75, 112 or 145 for 0, 1 and 2, and gold tiles keep the same order
    // with tags raised by 4.
    const Case cases[] = {
        {BOX_ROAD, 0, 0, {0, 3}, 62 + 64, 75},
        {BOX_ROAD, 1, 1, {0, 1, 3}, 62 + 62 + 64, 112},
        {BOX_ROAD, 4, 2, {0, 1, 2, 1, 2, 3}, 62 + 4 * 62 + 64, 145},
        {BOX_ROAD_GOLD, 2, 0, {4, 5, 6, 7}, 62 + 2 * 62 + 64, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles * 10 + c.type);
        // Created as a plain road even for the gold case, so the gold type checked below can only
        // come from initRoad.
        KXRoad* road = KXRoad::createRoad(BOX_ROAD);
        ASSERT_NE(road, nullptr);
        road->initRoad(c.type, c.tiles, c.level);
        EXPECT_EQ(road->getType(), c.type);
        EXPECT_EQ(road->getRoadLength(), c.tiles);
        EXPECT_EQ(road->getHight(), c.level);
        EXPECT_EQ(road->getLengthLine(), c.width);
        EXPECT_EQ(road->getHightLine(), c.stand);
        EXPECT_EQ(road->getContentSize(), stage::Size(static_cast<float>(c.width), 64 - 11));
        EXPECT_EQ(road->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
        EXPECT_EQ(road->getOpacity(), 0);
        EXPECT_TRUE(road->getIsCanStand());
        EXPECT_EQ(road->getStandEffectType(), 0);
        const std::vector<stage::Node*>& tiles = road->getChildren();
        ASSERT_EQ(tiles.size(), c.tags.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->getTag(), c.tags[i]);
            // With one middle tile the end cap starts at 124, and its 64 points reach the full
            // width of 188.
            EXPECT_EQ(tiles[i]->getPosition(), stage::Vec2(62 * static_cast<float>(i), 0));
            EXPECT_EQ(tiles[i]->getAnchorPoint(), stage::Vec2(0, 0));
        }
    }
}

TEST_F(KXRoadTest, TheTilePicturesByIndex) {
    // Indexes 1 and 2 share a picture in both sets, so the alternating middle tiles differ by tag
    // and not by look.
    const char* expected[] = {"TileMap_0_0.png",      "TileMap_0_1.png",      "TileMap_0_1.png",
                              "TileMap_0_3.png",      "TileMap_gold_0_0.png", "TileMap_gold_0_1.png",
                              "TileMap_gold_0_1.png", "TileMap_gold_0_3.png"};
    for (int i = 0; i < kRoadSpriteCount; ++i)
        EXPECT_STREQ(KXRoad::getRoadSpriteName(i), expected[i]);
    EXPECT_EQ(KXRoad::getRoadSpriteName(-1), nullptr);
    EXPECT_EQ(KXRoad::getRoadSpriteName(8), nullptr);
}

TEST_F(KXRoadTest, TilesComeFromTheLevelsPoolUntilItIsEmpty) {
    KXMapLayer::SpriteList* starts = map()->getRoadSpriteFreeArray(0);
    ASSERT_FALSE(starts->empty());
    // Noted before the segment is laid, because laying takes it out of the pool; the start cap
    // must be this very sprite, not a new one of the same look.
    stage::Sprite* next = starts->first();
    const std::size_t left = starts->count();
    KXRoad* road = KXRoad::createRoad(BOX_ROAD);
    road->initRoad(BOX_ROAD, 0, 0);
    EXPECT_EQ(road->getChildren().front(), next);
    EXPECT_EQ(starts->count(), left - 1);

    // An emptied pool must not stop the laying: a new sprite is made with the same tag and frame.
    // Index 8 has no picture, so it gives null.
    starts->removeAll();
    stage::Sprite* made = road->createSpriteWithType(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTag(), 0);
    EXPECT_TRUE(made->isFrameDisplayed(stage::SpriteFrameCache::get().spriteFrameByName("TileMap_0_0.png")));
    EXPECT_EQ(road->createSpriteWithType(8), nullptr);
}

TEST_F(KXRoadTest, OnlyTilesNearTheWindowAreShown) {
    struct Case {
        float left;
        bool shown;
    };
    // Only the start cap is checked. With its left end at -70 its 62 points end at -8 and it is
    // hidden; at -60 they end at 2 and it still shows.
    for (const Case& c :
         {Case{900, false}, Case{850, true}, Case{-70, false}, Case{-60, true}, Case{0, true}}) {
        KXRoad* road = segmentWithLeftEndAt(c.left);
        road->update(kFrame);
        EXPECT_EQ(road->getChildren().front()->isVisible(), c.shown) << c.left;
    }
}

TEST_F(KXRoadTest, WithoutTheStartCapsPictureNoSegmentIsMade) {
    // Removed after the level is built, so the load had its picture and only segments created from
    // here on fail.
    stage::SpriteFrameCache::get().removeSpriteFrameByName("TileMap_0_0.png");
    clearLog();
    EXPECT_EQ(KXRoad::createRoad(BOX_ROAD), nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: TileMap_0_0.png"));
    // The level then lays no road rather than hanging its frame, and says so once.
    map()->setLeftLine(0);
    map()->createBaseMap(-1);
    EXPECT_FLOAT_EQ(map()->getLeftLine(), 0);
    // The tutorial's direct call: with a hero that cannot act, every turn is a table piece.
    hero()->setActorState(HERO_FLY);
    map()->update(0);
    map()->update(0);
    EXPECT_LE(map()->getLeftLine(), 800);
    int reports = 0;
    for (const auto& line : logLines())
        reports += line.text.find("the road cannot be laid") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

class KXRoadStandEffectTest : public maptest::MapLayerFixture {
protected:
    void SetUp() override {
        MapLayerFixture::SetUp();
        startRun();
        // The hero stays on the start road while the segments move.
        map()->setIsMapStop(true);
    }
};

TEST_F(KXRoadStandEffectTest, ASegmentThatCannotHoldTheHeroSinksOrRisesAtAHundredPointsASecond) {
    struct Case {
        const char* what;
        bool canStand;
        int effect;
        float y;
        float after1s;  // y after 1 s
        float end;      // y once the move is over
        double seconds;
    };
    // Sinking covers 253 points in 2.53 s; rising goes from 100 to 853, which is 753 points in
    // 7.53 s. The first two cases differ only in canStand, so that flag alone decides whether
    // effect 0 moves the segment.
    const Case cases[] = {
        {"it holds the hero", true, 0, 100, 100, 100, 1},
        {"it sinks", false, 0, 100, 0, 100 - 253, 2.53},
        {"it rises", false, 1, 100, 200, 53 + 800, 7.53},
        {"no such movement", false, 2, 100, 100, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KXRoad* road = KXRoad::createRoad(BOX_ROAD);
        road->initRoad(BOX_ROAD, 1, 2);
        road->setIsCanStand(c.canStand);
        road->setStandEffectType(c.effect);
        road->setPosition(400, c.y);
        map()->getBoxBatchNode()->addChild(road, 10);
        road->standEffect(600);
        // The clock runs on from case to case, so each one measures from its own start.
        const double start = sinceStart;
        runUntil(start + 1.0);
        // A frame of 1/70 s is worth about 1.43 points, so 1.5 allows the move to be one frame
        // off.
        EXPECT_NEAR(road->getPositionY(), c.after1s, 1.5);
        // A second landing while it moves starts nothing new.
        road->standEffect(600);
        // At most one rather than exactly one, because the cases without a move run no action.
        EXPECT_LE(road->getNumberOfRunningActions(), 1u);
        runUntil(start + c.seconds + 0.05);
        EXPECT_NEAR(road->getPositionY(), c.end, 1e-3);
        EXPECT_EQ(road->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
