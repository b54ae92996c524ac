// The road builders with scripted draws: table pieces and gaps, what stands on a
// segment, glyph crowds, coin arcs, pick-ups, rows of blocks, the base road and
// the deferred placement of what lies beyond the window.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MapLayerFixture.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerTables.h"

namespace {

// Neighbouring tiles step by this much, so a segment's width grows by 62 for each middle tile.
constexpr float kTile = 62;  // a 64-point tile less the 2 points it overlaps its neighbour

// (W − 2) + n(M − 2) + W for 64-point tiles.
float segmentWidth(int tiles) {
    // The first tile and each middle tile add 62, and the last one adds its full 64: 8 tiles give
    // 62 + 496 + 64 = 622, 4 tiles give 374. The count passed in is that of the middle tiles only.
    return kTile + kTile * static_cast<float>(tiles) + 64;
}

// The tests call single builders with scripted draws instead of running frames. Scripted values
// queue up over several script() calls and are used in order, so a list of draws must match the
// order in which the builder asks. Where drawsLeft() is checked against 0, the test also fixes how
// many draws the builder takes. The level is already built when a test starts, so counts of built
// boxes are compared with a count taken before.
class KXMapLayerRoadsTest : public maptest::MapLayerFixture {
protected:
    void SetUp() override {
        MapLayerFixture::SetUp();
        buildLevel();
        // No enemy is laid on a segment during a boss fight: their draws stay out of the script.
        map()->setFightWithBoss(true);
    }

    // A segment of `tiles` at a height level whose centre stands at x 400.
    static KXRoad* segmentAt(int tiles, int level) {
        // The centre is put half a height below the stand line, so that the segment's top edge
        // lies on it. The piece is added to the scene only and the build edge is not moved, which
        // lets a test hand it to createBoxOnRoad() by itself.
        KXRoad* road = KXRoad::createRoad(BOX_ROAD);
        road->initRoad(BOX_ROAD, tiles, level);
        road->setPosition(400, static_cast<float>(road->getHightLine()) - road->getContentSize().height / 2);
        map()->getBoxBatchNode()->addChild(road, 10);
        return road;
    }

    // Counts built boxes, not placeholders. Earlier cases and the built level leave some behind,
    // so use the difference between two calls.
    static std::size_t countOfKind(int type) { return boxesOfKind(type).size(); }

    // A placeholder is a plain node whose tag holds the kind of box it will become, so the tag is
    // what gets compared.
    static std::size_t placeholdersOfKind(int type) {
        std::size_t n = 0;
        for (stage::Node* node : placeholders())
            n += node->getTag() == type;
        return n;
    }
};

// Each script ends with the height draw: 0.4 steps two levels, 0.6 and 0.9 step one. The draws
// before it choose the table entry. After a gap, an entry that is a gap again is thrown away and
// drawn anew: 0.15 is the 150-point gap of level 0, so the third case goes on to 0.13 and gets a
// segment of 7 tiles.
TEST_F(KXMapLayerRoadsTest, ATablePieceIsTheEntryOfTheFirstDrawAndTheNextStandsOneOrTwoLevelsHigher) {
    struct Case {
        const char* what;
        int mapLevel;
        bool lastWasGap;
        std::vector<double> draws;
        bool gap;
        int size;  // tiles or points
        int heightStep;
    };
    const Case cases[] = {
        {"a gap of level 0", 0, false, {0.15, 0.6}, true, 150, 1},
        {"a segment of level 0", 0, false, {0.05, 0.4}, false, 8, 2},
        {"after a gap the gap is drawn again", 0, true, {0.15, 0.13, 0.9}, false, 7, 1},
        {"after a gap a segment stands", 0, true, {0.0, 0.9}, false, 10, 1},
        {"level 9 has wider gaps", 9, false, {0.5, 0.9}, true, 250, 1},
        {"level 9 starts with its widest", 9, false, {0.08, 0.9}, true, 300, 1},
        {"level 1 has its long segment", 1, false, {0.07, 0.9}, false, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map()->setMapLevel(c.mapLevel);
        // A segment, then maybe a gap, ends the laid road.
        script({0.0, 0.9});
        // With -1 the table decides between segment and gap. Draw 0.0 has to give a segment at
        // each map level used here, which the assertion on the last piece below confirms.
        map()->createRoad(-1);
        if (c.lastWasGap) {
            script({0.15, 0.9});
            map()->createRoad(-1);
        }
        // The redraw after a gap depends on this flag, so a case must not go on from the wrong
        // starting state.
        ASSERT_EQ(map()->getIsLastRoadBlank(), c.lastWasGap);
        // The index is reduced modulo 3 for the piece being laid, and the step is then added to
        // the reduced value for the next one. From index 4 the piece stands at level 1, and a step
        // of 2 leaves 3, which is level 0 next time. As a step is 1 or 2 and never 3, two pieces
        // in a row cannot share a level.
        const int level = map()->getRoadHeightIndex() % 3;
        const float leftLine = map()->getLeftLine();
        script(c.draws);
        KXRoad* piece = map()->createRoad(-1);
        // Nothing may be left over: an extra or missing draw would shift the meaning of all draws
        // after it.
        EXPECT_EQ(drawsLeft(), 0u);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece, lastRoad());
        EXPECT_EQ(piece->getParent(), map()->getBoxBatchNode());
        EXPECT_EQ(piece->getLocalZOrder(), 10);
        EXPECT_EQ(map()->getIsLastRoadBlank(), c.gap);
        EXPECT_EQ(map()->getRoadHeightIndex(), level + c.heightStep);
        // The piece starts exactly at the old build edge; the overlap comes from how far the edge
        // is moved afterwards.
        EXPECT_FLOAT_EQ(leftEnd(piece), leftLine);
        if (c.gap) {
            EXPECT_EQ(piece->getType(), BOX_BLANK);
            EXPECT_NEAR(piece->boundingBox().size.width, static_cast<float>(c.size), 1e-3);
            EXPECT_NEAR(piece->boundingBox().size.height, 50, 1e-3);
            EXPECT_EQ(piece->getOpacity(), 0);
            EXPECT_TRUE(piece->getIsPervious());
            // A gap's length is counted in whole steps of 50 points: 150 gives 3, 250 gives 5 and
            // 300 gives 6.
            EXPECT_EQ(piece->getRoadLength(), c.size / 50);
            EXPECT_EQ(piece->getHightLine(), roadStandHeightTable[static_cast<std::size_t>(level)]);
            EXPECT_TRUE(piece->getChildren().empty());
            // A gap moves the edge by its full width, so the next piece starts where it ends.
            EXPECT_FLOAT_EQ(map()->getLeftLine(), leftLine + static_cast<float>(c.size));
        } else {
            EXPECT_EQ(piece->getType(), BOX_ROAD);
            EXPECT_EQ(piece->getRoadLength(), c.size);
            EXPECT_EQ(piece->getHight(), level);
            EXPECT_FLOAT_EQ(piece->getContentSize().width, segmentWidth(c.size));
            // A segment moves the edge by 34 less than its width, so the next piece overlaps it: 8
            // tiles are 622 wide and advance the edge by 588.
            EXPECT_FLOAT_EQ(map()->getLeftLine(), leftLine + segmentWidth(c.size) - 34);
        }
    }
}

// Draw 0.05 is the 8-tile segment of level 0 in the table test. Forced into a gap by the argument
// 2, the same entry keeps its number but is measured in points, so the gap is 8 wide, and 8 / 50
// in whole numbers makes its length 0.
TEST_F(KXMapLayerRoadsTest, AForcedGapTakesTheEntrysSizeInPoints) {
    map()->setMapLevel(0);
    const float leftLine = map()->getLeftLine();
    script({0.05, 0.9});
    KXRoad* gap = map()->createRoad(2);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->getType(), BOX_BLANK);
    EXPECT_NEAR(gap->boundingBox().size.width, 8, 1e-3);
    EXPECT_EQ(gap->getRoadLength(), 0);
    EXPECT_FLOAT_EQ(map()->getLeftLine(), leftLine + 8);
}

TEST_F(KXMapLayerRoadsTest, WhileTheGoldAreaIsAwaitedOnlyGapsAreLaidAndAfterTheFirstOnlyNarrowOnes) {
    map()->setFightWithBoss(false);
    map()->setWaitForSuperMode(true);
    map()->setLeftLine(0);
    const std::size_t before = roads().size();
    // A time step of 0 is enough: the update goes on laying pieces until the edge is past the
    // window. The draws are not scripted here, so the checks below must hold whatever comes up.
    map()->update(0);
    const std::vector<KXRoad*> all = roads();
    // Forty gaps of 16 points cover only 640, so filling more than 800 takes over forty pieces
    // unless the first gap, which may be wider, covers a large part of it.
    ASSERT_GT(all.size() - before, 40u);
    for (std::size_t i = before; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->getType(), BOX_BLANK);
        // The first gap is left out of the width check; the small surplus over 16 allows for
        // rounding of the two ends.
        if (i > before) {
            EXPECT_LE(rightEnd(all[i]) - leftEnd(all[i]), 16.001f);
        }
    }
    EXPECT_GT(map()->getLeftLine(), 800);
}

TEST_F(KXMapLayerRoadsTest, APickUpInAGlyphCrowdIsOneOfFiveKindsAndNeverTheGiant) {
    struct Case {
        double draw;
        int type;
    };
    const Case cases[] = {{0, BOX_GRAVBOOT_SHIELD}, {0.1, BOX_TIME_PLUS}, {0.2, BOX_TIME_PLUS},
                          {0.3, BOX_FLY},           {0.5, BOX_MAGNET},    {0.7, BOX_HEAL},
                          {0.9, BOX_SHIELD},        {0.999, BOX_SHIELD}};
    for (const Case& c : cases) {
        script({c.draw});
        EXPECT_EQ(map()->getRandomBuffInBoxCrowd(), c.type) << c.draw;
    }
}

// The limit is strict. From 955 a move of 5 leaves the placeholder at exactly 950 and it stays
// one; a further 0.5 takes it to 949.5 and the box is built there. The order 20.7 is cut to the
// whole number 20, and the box inherits it.
TEST_F(KXMapLayerRoadsTest, APlaceholderBecomesABoxInTheUpdateThatTakesItBelow950) {
    map()->addNodeToTransfer(stage::Vec2(955, 120), 20.7f, BOX_COIN);
    stage::Node* placeholder = placeholders().back();
    EXPECT_EQ(placeholder->getTag(), BOX_COIN);
    EXPECT_EQ(placeholder->getLocalZOrder(), 20);
    // A placeholder is not in the scene, so nothing but updateTransferArray() moves it along with
    // the road.
    EXPECT_EQ(placeholder->getParent(), nullptr);
    const std::size_t coins = countOfKind(BOX_COIN);

    map()->updateTransferArray(5);
    EXPECT_FLOAT_EQ(placeholder->getPositionX(), 950);
    EXPECT_EQ(countOfKind(BOX_COIN), coins);
    EXPECT_EQ(placeholders().back(), placeholder);

    // Read right before the move that builds the box. The pool must hold at least one coin here,
    // or the count expected at the end would wrap around below zero.
    const std::size_t pooled = map()->getBoxFreeArray(BOX_COIN)->count();
    map()->updateTransferArray(0.5f);
    // The list may have become empty, and back() must not be called on an empty vector. The old
    // pointer is only compared, since its node may be gone by now.
    EXPECT_TRUE(placeholders().empty() || placeholders().back() != placeholder);
    ASSERT_EQ(countOfKind(BOX_COIN), coins + 1);
    KXBox* coin = boxesOfKind(BOX_COIN).back();
    EXPECT_EQ(coin->getPosition(), stage::Vec2(949.5f, 120));
    EXPECT_EQ(coin->getParent(), map()->getBoxBatchNode());
    EXPECT_EQ(coin->getLocalZOrder(), 20);
    // From the coin pool.
    EXPECT_EQ(map()->getBoxFreeArray(BOX_COIN)->count(), pooled - 1);
}

// Without force the first draw is the chance itself: 0.5 misses, 0.1 hits. With force that draw is
// left out, and the first one chooses between a word (0.9) and random glyphs (0.3). The result
// tells whether the chance came, not whether anything was laid: the 440-point segment returns true
// and stays empty. Letters are turned into glyph numbers by taking off 55, so 'A' is 10 and 'X' is
// 33.
TEST_F(KXMapLayerRoadsTest, GlyphCrowdsAreLaidOverSegmentsLongEnoughWhenTheirChanceComes) {
    struct Case {
        const char* what;
        bool force;
        float width;
        std::vector<double> draws;  // before the cells' own draws
        bool result;
        std::vector<int> glyphs;
    };
    const Case cases[] = {
        {"the chance does not come", false, 800, {0.5}, false, {}},
        {"the chance comes on a short segment", false, 440, {0.1, 0.9}, true, {}},
        {"a word of three letters", true, 800, {0.9, 0.2}, true, {'X' - 55, 'X' - 55, 'X' - 55}},
        {"a word of five letters",
         true,
         1100,
         {0.9, 0.0},
         true,
         {'H' - 55, 'A' - 55, 'P' - 55, 'P' - 55, 'Y' - 55}},
        // Each glyph is drawn just before its crowd is laid.
        {"a random glyph", true, 470, {0.3, 0.05}, true, {44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map()->getBoxTransferArray()->removeAll();
        // Placeholders are cleared for each case and can be counted outright, but built coins stay
        // from case to case and need a starting count.
        const std::size_t coins = countOfKind(BOX_COIN);
        script(c.draws);
        // Every cell that may hold a pick-up holds a coin.
        for (int i = 0; i < 200; ++i)
            script({0.99});
        const stage::Vec2 left(100, 212), right(100 + c.width, 212);
        EXPECT_EQ(map()->createBoxInRect(left, right, c.force), c.result);
        // Far more draws were queued than the cells use. The rest must go, or the next case would
        // read them ahead of its own.
        stage::GameRandom::get().clearScript();

        std::size_t ones = 0, twos = 0;
        const KXSharedJsonData* glyphs = KXSharedJsonData::sharedJsonData();
        for (int glyph : c.glyphs)
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column) {
                    // A cell of value 1 becomes a coin placeholder. A cell of value 2 is built at
                    // once, here as a coin because 0.99 misses the pick-up chance, so the two are
                    // looked for in different lists.
                    const int v = glyphs->getPosValue(glyph, row, column);
                    ones += v == 1;
                    twos += v == 2;
                }
        EXPECT_EQ(placeholdersOfKind(BOX_COIN), ones);
        EXPECT_EQ(countOfKind(BOX_COIN), coins + twos);
        // With nothing laid, the extremes below would keep their starting values and the checks
        // would say nothing.
        if (c.glyphs.empty()) continue;
        // The crowds stand 150 apart around the middle, each glyph's top row 180 above its origin.
        const float first = 100 + c.width / 2 - 75 * static_cast<float>(c.glyphs.size());
        // Three glyphs take 450 points around the middle. On a width of 800 the middle is 500, so
        // no coin may stand left of 275.
        float minX = 1e9f, maxY = -1e9f;
        for (stage::Node* node : placeholders()) {
            minX = std::min(minX, node->getPositionX());
            maxY = std::max(maxY, node->getPositionY());
        }
        EXPECT_GE(minX, first - 1e-3);
        EXPECT_LE(maxY, 212 + 180 + 1e-3);
    }
}

// The expected points are worked out from the glyph data and compared one by one with the
// placeholders, so the order in which cells are laid is tested along with their places.
TEST_F(KXMapLayerRoadsTest, ACrowdCellLaysACoinPlaceholderOrBuildsACoinOrPickUpAtOnce) {
    // The cells of glyph 'A', by value, at their points: row 0 is the top.
    const KXSharedJsonData* glyphs = KXSharedJsonData::sharedJsonData();
    const int glyph = 'A' - 55;
    std::vector<stage::Vec2> ones;
    int twos = 0;
    // Rows run from the bottom up and columns from left to right, as the builder lays them. With
    // the origin at (300, 100), row 6 lies at y 100 and row 0 at 280.
    for (int row = 6; row >= 0; --row)
        for (int column = 0; column < 5; ++column) {
            const int v = glyphs->getPosValue(glyph, row, column);
            if (v == 1) ones.emplace_back(300 + 30 * column, 100 + 30 * (6 - row));
            twos += v == 2;
        }
    // Without a single coin cell the comparison below would pass without testing anything.
    ASSERT_FALSE(ones.empty());
    map()->getBoxTransferArray()->removeAll();
    // Every pick-up cell takes the chance (0.1 < 0.4) and draws a magnet.
    for (int i = 0; i < twos; ++i)
        script({0.1, 0.5});
    const std::size_t magnets = countOfKind(BOX_MAGNET);
    map()->createBoxCrowd(stage::Vec2(300, 100), glyph);
    // Two draws were queued for each pick-up cell and none is left, so the plain coin cells draw
    // nothing.
    EXPECT_EQ(drawsLeft(), 0u);
    const std::vector<stage::Node*> laid = placeholders();
    ASSERT_EQ(laid.size(), ones.size());
    for (std::size_t i = 0; i < laid.size(); ++i) {
        EXPECT_EQ(laid[i]->getPosition(), ones[i]);
        EXPECT_EQ(laid[i]->getLocalZOrder(), 20);
    }
    EXPECT_EQ(countOfKind(BOX_MAGNET), magnets + static_cast<std::size_t>(twos));
    for (KXBox* magnet : boxesOfKind(BOX_MAGNET))
        EXPECT_EQ(magnet->getLocalZOrder(), 21);
}

// With frequency 0 the wave is fitted to the length: 200 / 40 is 5 steps, so each one turns 3.14 /
// 5 = 0.628. The five coins rise from 200 to about 270 and 314, stay near 314 and come down to
// about 271. The chance is drawn even when no pick-up is wanted, which is why the case without one
// still lists a draw. A draw of 0.1 takes the chance and 0.4 does not.
TEST_F(KXMapLayerRoadsTest, ACoinArcIsHalfASineWaveAndItsPickUpStandsInTheMiddle) {
    struct Case {
        const char* what;
        float length;
        float frequency;
        bool withBuff;
        std::vector<double> draws;
        std::size_t coins;
        bool buff;
    };
    const Case cases[] = {
        {"length 0 lays one coin", 0, 0, true, {0.9}, 1, false},
        {"an arc with a pick-up", 200, 0, true, {0.1, 0.5}, 5, true},
        {"a wave without", 200, 0.5f, false, {0.1}, 5, false},
        {"the chance does not come", 200, 0, true, {0.4}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map()->getBoxTransferArray()->removeAll();
        const std::size_t magnets = countOfKind(BOX_MAGNET);
        script(c.draws);
        map()->addGameCoinInSin(stage::Vec2(100, 200), 120, c.length, c.frequency, c.withBuff, BOX_COIN, 40);
        EXPECT_EQ(drawsLeft(), 0u);
        const std::vector<stage::Node*> laid = placeholders();
        ASSERT_EQ(laid.size(), c.coins);
        const float f = c.frequency != 0 ? c.frequency : 3.14f / (c.length / 40);
        for (std::size_t i = 0; i < laid.size(); ++i) {
            // For length 0 the fitted frequency is a division by zero, and infinity times 0 is not
            // a number. The first coin has no lift in any case, so it is set apart.
            const float wave = i == 0 ? 0 : 120 * std::sin(f * static_cast<float>(i));
            EXPECT_NEAR(laid[i]->getPositionX(), 100 + 40 * static_cast<float>(i), 1e-3);
            EXPECT_NEAR(laid[i]->getPositionY(), 200 + wave, 1e-3);
            EXPECT_EQ(laid[i]->getTag(), BOX_COIN);
        }
        ASSERT_EQ(countOfKind(BOX_MAGNET), magnets + c.buff);
        if (c.buff) {
            // Index 2 is the middle one of the five coins; the pick-up shares its place.
            EXPECT_EQ(boxesOfKind(BOX_MAGNET).back()->getPosition(), laid[2]->getPosition());
        }
    }
}

// A draw up to 0.7 lays a straight row, a higher one a wave. Straight blocks start 30 after the
// edge and stand 72 apart, so three advance it by 3 * 72 = 216; in a wave they start at 40 and
// stand 80 apart, so three advance it by 240. With a count of 0 the wave still lays one block, yet
// the edge stays where it was.
TEST_F(KXMapLayerRoadsTest, ARowOfBlocksHasNoRoadUnderItAndACountOfZeroLaysNoDistance) {
    struct Case {
        const char* what;
        double draw;
        int kind;
        int count;
        std::vector<float> xs;  // from the build edge
        float advance;
    };
    const Case cases[] = {
        {"straight, none", 0.5, BOX_CRATE, 0, {}, 0},
        {"wave, none", 0.8, BOX_CRATE, 0, {40}, 0},
        {"three crates", 0.5, BOX_CRATE, 3, {30, 102, 174}, 216},
        {"two bricks", 0.7, BOX_BRICK, 2, {30, 102}, 144},
        {"a wave of three glasses", 0.71, BOX_GLASS, 3, {40, 120, 200}, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map()->getBoxTransferArray()->removeAll();
        map()->setLeftLine(1000);
        script({c.draw});
        // The wave form draws once more for its pick-up chance.
        script({0.9});
        map()->createRoadWithBox(c.kind, c.count);
        // A straight row leaves the queued pick-up draw unused, so it is dropped before the next
        // case.
        stage::GameRandom::get().clearScript();
        const std::vector<stage::Node*> laid = placeholders();
        ASSERT_EQ(laid.size(), c.xs.size());
        for (std::size_t i = 0; i < laid.size(); ++i) {
            EXPECT_NEAR(laid[i]->getPositionX(), 1000 + c.xs[i], 1e-3);
            EXPECT_EQ(laid[i]->getTag(), c.kind);
        }
        // Only the straight form has one fixed height; the blocks of a wave are checked by place
        // along the road and kind alone.
        if (c.draw <= 0.7 && !laid.empty()) {
            EXPECT_FLOAT_EQ(laid[0]->getPositionY(), 100);
            EXPECT_EQ(laid[0]->getLocalZOrder(), 11);
        }
        EXPECT_FLOAT_EQ(map()->getLeftLine(), 1000 + c.advance);
    }
}

// Each road takes three draws: the kind, then 0.5 for a count of 3, and last 0.2, which lies in
// the straight range of the row test.
TEST_F(KXMapLayerRoadsTest, ABoxRoadDrawsItsKindThenItsCount) {
    struct Case {
        double kindDraw;
        int kind;
    };
    for (const Case& c :
         {Case{0.1, BOX_CRATE}, Case{0.3, BOX_BOUNCE_STONE}, Case{0.6, BOX_GLASS}, Case{0.8, BOX_BRICK}}) {
        map()->getBoxTransferArray()->removeAll();
        script({c.kindDraw, 0.5, 0.2});
        map()->createBoxRoad();
        EXPECT_EQ(drawsLeft(), 0u);
        EXPECT_EQ(placeholdersOfKind(c.kind), 3u) << c.kindDraw;
    }
}

// In each case 0.99 misses the chance of a word, and the draws after it go through the branch of
// the segment's height level. A branch that lays nothing still uses up draws, as the three-tile
// case shows, so adding or removing a draw in createBoxOnRoad() shifts the scripts here.
TEST_F(KXMapLayerRoadsTest, WhatStandsOnASegmentDependsOnItsHeightLevel) {
    struct Case {
        const char* what;
        int tiles;
        int level;
        std::vector<double> draws;
        std::size_t stones;
        std::size_t hanging;  // BOX_HANG_C
        std::size_t crates;   // placeholders
        std::size_t buckets;
        bool coins;
    };
    const Case cases[] = {
        // word chance missed; coins over the trampoline (k 0); no plane warning
        {"level 0: a trampoline with an arc", 8, 0, {0.99, 0.3, 0.0, 0.9, 0.9}, 1, 0, 0, 0, true},
        {"level 0: a bare trampoline", 8, 0, {0.99, 0.7, 0.9}, 1, 0, 0, 0, false},
        // count 5 of 8 hanging, kind C
        {"level 2: hanging obstacles", 8, 2, {0.99, 0.5, 0.1}, 0, 5, 0, 0, false},
        // no hanging (count 0); no plane; 3 crates kept
        {"level 2 without hanging: crates", 8, 2, {0.99, 0.0, 0.1, 0.9, 0.3, 0.0, 0.2}, 0, 0, 3, 0, false},
        {"level 1: crates", 8, 1, {0.99, 0.9, 0.3, 0.0, 0.2}, 0, 0, 3, 0, false},
        // n 0; a bucket and a coin line (with its pick-up draw)
        {"level 1: a bucket and a coin line",
         8,
         1,
         {0.99, 0.9, 0.0, 0.0, 0.9, 0.1, 0.1, 0.9},
         0,
         0,
         0,
         1,
         true},
        // no plane draw on a short segment
        {"level 1, three tiles: nothing", 3, 1, {0.99, 0.5, 0.0, 0.9, 0.9, 0.9}, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map()->getBoxTransferArray()->removeAll();
        // Boxes built in earlier cases remain in the level, so each kind that is built at once
        // needs its own starting count. Crates and coins are placeholders and were cleared above.
        const std::size_t stones = countOfKind(BOX_BOUNCE_STONE);
        const std::size_t hanging = countOfKind(BOX_HANG_C);
        const std::size_t buckets = countOfKind(BOX_BOMB_BUCKET);
        KXRoad* road = segmentAt(c.tiles, c.level);
        script(c.draws);
        map()->createBoxOnRoad(road);
        EXPECT_EQ(drawsLeft(), 0u);
        // If a case fails with draws left over, they must not reach the next one.
        stage::GameRandom::get().clearScript();
        EXPECT_EQ(countOfKind(BOX_BOUNCE_STONE) - stones, c.stones);
        EXPECT_EQ(countOfKind(BOX_HANG_C) - hanging, c.hanging);
        EXPECT_EQ(placeholdersOfKind(BOX_CRATE), c.crates);
        EXPECT_EQ(countOfKind(BOX_BOMB_BUCKET) - buckets, c.buckets);
        EXPECT_EQ(placeholdersOfKind(BOX_COIN) > 0, c.coins);
        // Heights are measured from the segment's stand line: 20 above it for the trampoline, 30
        // for hanging obstacles and the bucket, 18 for crates.
        const float stand = static_cast<float>(road->getHightLine());
        if (c.stones > 0) {
            KXBox* stone = boxesOfKind(BOX_BOUNCE_STONE).back();
            EXPECT_EQ(stone->getPosition(), stage::Vec2(400, stand + 20));
            EXPECT_EQ(stone->getLocalZOrder(), 15);
        }
        if (c.hanging > 0) {
            // New boxes come last in the list, so the row just built is its tail. The five
            // obstacles stand 50 apart from x 325 to 525.
            const std::vector<KXBox*> row = boxesOfKind(BOX_HANG_C);
            for (std::size_t i = 0; i < c.hanging; ++i)
                EXPECT_EQ(row[row.size() - c.hanging + i]->getPosition(),
                          stage::Vec2(400 + 50 * (static_cast<float>(i) - 1.5f), stand + 30));
        }
        if (c.crates > 0) {
            for (stage::Node* node : placeholders())
                if (node->getTag() == BOX_CRATE) {
                    EXPECT_FLOAT_EQ(node->getPositionY(), stand + 18);
                }
        }
        if (c.buckets > 0) {
            EXPECT_EQ(boxesOfKind(BOX_BOMB_BUCKET).back()->getPosition(), stage::Vec2(400, stand + 30));
        }
    }
}

// One draw picks the block. It is placed from the gap's own position rather than from a stand
// line, and only the heal is raised, by 100.
TEST_F(KXMapLayerRoadsTest, AGapGetsABrickAHealOrAGlassAboveIt) {
    struct Case {
        double draw;
        int type;
        float lift;
    };
    for (const Case& c : {Case{0.0, BOX_BRICK, 0}, Case{0.1, BOX_HEAL, 100}, Case{0.2, BOX_GLASS, 0},
                          Case{0.3, BOX_BRICK, 0}}) {
        SCOPED_TRACE(c.draw);
        script({0.15, 0.9});
        KXRoad* gap = map()->createRoad(-1);
        ASSERT_EQ(gap->getType(), BOX_BLANK);
        const std::size_t before = countOfKind(c.type);
        script({c.draw});
        map()->createBoxOnRoad(gap);
        EXPECT_EQ(drawsLeft(), 0u);
        ASSERT_EQ(countOfKind(c.type), before + 1);
        KXBox* block = boxesOfKind(c.type).back();
        EXPECT_EQ(block->getPosition(), gap->getPosition() + stage::Vec2(0, c.lift));
        EXPECT_EQ(block->getLocalZOrder(), 20);
        // A segment has to follow before the next case. Straight after a gap, draw 0.15 would be
        // thrown away and the 0.9 meant for the height would be read as a table entry.
        script({0.05, 0.9});
        map()->createRoad(-1);
    }
}

// Each segment is 374 wide and advances the edge by 340, so it goes from -200 to 140, 480 and 820.
// The loop ends there, as 820 is past the window.
TEST_F(KXMapLayerRoadsTest, TheBaseRoadAlternatesLevelsZeroAndOneAndLaysAtLeastOneSegment) {
    // Three segments of 374 take the edge from -200 past the window.
    map()->setLeftLine(-200);
    const std::size_t before = roads().size();
    map()->createBaseMap(4);
    std::vector<KXRoad*> all = roads();
    ASSERT_EQ(all.size() - before, 3u);
    for (std::size_t i = before; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->getRoadLength(), 4);
        // The levels run 0, 1, 0, counted from the first piece this call laid.
        EXPECT_EQ(all[i]->getHight(), static_cast<int>((i - before) % 2));
    }
    EXPECT_FLOAT_EQ(map()->getLeftLine(), -200 + 3 * (segmentWidth(4) - 34));

    // Past the window already: one segment, at level 0, of 11 tiles for -1.
    map()->createBaseMap(-1);
    // roads() returns a copy of the list, so it has to be fetched again to see the new piece. The
    // count is still compared with the one before the first call: three segments and this one.
    all = roads();
    EXPECT_EQ(all.size() - before, 4u);
    EXPECT_EQ(all.back()->getRoadLength(), 11);
    EXPECT_EQ(all.back()->getHight(), 0);
    // The alternation starts over at level 0 with each call, even though the call before also
    // ended on level 0. The index is then left at 1 for the next piece.
    EXPECT_EQ(map()->getRoadHeightIndex(), 1);
}

TEST_F(KXMapLayerRoadsTest, ANamedCoinRoadCarriesItsLettersOverSixTiles) {
    // The height check at the end looks at all placeholders, so those of the built level must be
    // gone first.
    map()->getBoxTransferArray()->removeAll();
    // At 0.99 each pick-up cell becomes a coin built at once. Those are not placeholders, so only
    // the cells of value 1 are counted below.
    for (int i = 0; i < 200; ++i)
        script({0.99});
    KXRoad* road = map()->createCoinRoadWithName("BOSS");
    stage::GameRandom::get().clearScript();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getRoadLength(), 6);
    EXPECT_EQ(road->getHight(), 0);
    EXPECT_EQ(road, lastRoad());
    std::size_t ones = 0;
    for (char letter : std::string("BOSS"))
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                ones += KXSharedJsonData::sharedJsonData()->getPosValue(letter - 55, row, column) == 1;
    EXPECT_EQ(placeholdersOfKind(BOX_COIN), ones);
    for (stage::Node* node : placeholders())
        EXPECT_GE(node->getPositionY(), 75 + 100);
}

}  // namespace
