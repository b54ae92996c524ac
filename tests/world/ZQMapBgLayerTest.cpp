// The parallax background: its layout after init, scrolling and recycling through
// the sprite pool, vertical parallax, the switch to the gold area, the boss colour,
// and what the generated pictures must give so the pools never run short.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameRandom.h"
#include "support/HeadlessEngine.h"
#include "world/ZQMapBgLayer.h"

namespace {

// Whole stock of each layer, free and placed together, which scrolling and switching must leave
// unchanged as sprites pass between the pools and the scene. Layers 0 to 3 are the ruins (type 0),
// 4 to 7 the gold area (type 1). A layer with few pictures gets its stock from copies: layer 0 has
// 3 pictures in 3 copies, so 9, and layer 2 has 5 in 8 copies, so 40. The tests compare these
// figures with pooled(), so a lost sprite shows as a smaller sum and an emergency copy as a larger
// one.
constexpr int kPooledPerLayer[kBgLayerCount] = {9, 24, 40, 32, 3, 10, 10, 10};

// Each test builds its own background under the fixture's scene and reads it through the helpers
// below, which find sprites and containers by z order or tag because a layer's number appears in
// them only as bgLayerZOrder(layer).
class ZQMapBgLayerTest : public stage::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The root must be set before makeLayer, which names the sheet only as "bg.plist".
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
        // A fixed seed repeats the same pictures and gaps wherever a test leaves them unscripted.
        stage::GameRandom::get().seed(11);
    }

    // The run loads the background sheet before the map makes the layer.
    ZQMapBgLayer* makeLayer(bool withSheet = true) {
        if (withSheet) {
            EXPECT_TRUE(stage::SpriteFrameCache::get().addSpriteFramesWithFile("bg.plist"));
        }
        ZQMapBgLayer* layer = ZQMapBgLayer::create();
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(layer, nullptr);
        scene->addChild(layer);
        return layer;
    }

    // Every later draw of the generator is `r` (gaps 0 for r = 0.5, picture 50 mod n).
    static void scriptDraws(double r, int count = 500) {
        // The values are queued, one for each draw, and those left over would feed later draws
        // too; callers use clearScript() once the layout they wanted is laid.
        for (int i = 0; i < count; ++i)
            stage::GameRandom::get().pushScriptedUnit(r);
    }

    // The placed sprites of a layer, from left to right.
    static std::vector<stage::Sprite*> placed(ZQMapBgLayer* bg, int layer) {
        std::vector<stage::Sprite*> sprites;
        // The sprite array mixes the sprites of all layers, so they are picked by z order. Fixed
        // scenery such as the glows, at z -1, never counts as placed.
        for (stage::Sprite* sprite : *bg->getSpriteArray())
            if (sprite->getLocalZOrder() == bgLayerZOrder(layer)) sprites.push_back(sprite);
        // Sorting lets the tests use front() as the leftmost sprite and back() as the one that
        // decides whether the right edge is covered; the array's own order is not relied on.
        std::sort(sprites.begin(), sprites.end(),
                  [](stage::Sprite* a, stage::Sprite* b) { return a->getPositionX() < b->getPositionX(); });
        return sprites;
    }

    static stage::Node* container(ZQMapBgLayer* bg, int layer) {
        stage::Layer* holder =
            layer < kBgLayersPerType ? bg->getWasterLandBatchNode() : bg->getGoldBatchNode();
        // A container's tag equals its z order, so layer 4 is sought under the gold node with the
        // tag of its own z order, not with 4.
        return holder->getChildByTag(bgLayerZOrder(layer));
    }

    static stage::Sprite* colorLayer(ZQMapBgLayer* bg) {
        return dynamic_cast<stage::Sprite*>(bg->getChildByTag(911));
    }

    // Counts free and placed sprites together, so moving one from the pool to the scene and back
    // leaves the result as it was.
    static int pooled(ZQMapBgLayer* bg, int layer) {
        return bg->getFreeSpriteCount(layer) + static_cast<int>(placed(bg, layer).size());
    }

    // Holds because the sprites are anchored at (0, 0): x is the left edge. With a centred anchor
    // this would be half a width too far right.
    static float right(const stage::Sprite* sprite) {
        return sprite->getPositionX() + sprite->getContentSize().width;
    }
};

TEST_F(ZQMapBgLayerTest, AfterInitTheRuinsAreLaidPastTheRightEdgeAndTheGoldAreaIsEmpty) {
    scriptDraws(0.5);
    ZQMapBgLayer* bg = makeLayer();
    // The layout is finished by now; dropping the rest of the script returns later draws to the
    // seeded generator.
    stage::GameRandom::get().clearScript();

    int total = 0;
    for (int layer = 0; layer < kBgLayerCount; ++layer) {
        EXPECT_EQ(pooled(bg, layer), kPooledPerLayer[layer]) << "layer " << layer;
        total += pooled(bg, layer);
    }
    EXPECT_EQ(total, 138);

    // With every draw 0.5 the random gaps are 0 and each layer repeats picture 50 mod n.
    struct Case {
        int layer;
        float firstX, pitch;
        int count;
        float bottom;
        const char* picture;
    };
    // Laying goes on until a right edge lies beyond 800, not at it: four pictures of 200 end
    // exactly at 800, so layer 2 gets a fifth at x 800. Layer 0 steps 459 for a picture 460 wide,
    // a one-point overlap that leaves no seam, and its second sprite ends at 918.5.
    const Case cases[] = {
        {0, -0.5f, 459, 2, -16, "fxcs_yj_4.png"},
        {1, 0, 300, 3, -16, "fxcs_zyj_2.png"},
        {2, 0, 200, 5, -16, "fxcs_zj_0.png"},
        {3, 0, 180, 5, 500, "fxcs_yun_2.png"},  // 570 less the cloud's height
    };
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::get();
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer));
        const std::vector<stage::Sprite*> sprites = placed(bg, c.layer);
        ASSERT_EQ(sprites.size(), static_cast<std::size_t>(c.count));
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_FLOAT_EQ(sprites[i]->getPositionX(), c.firstX + c.pitch * static_cast<float>(i));
            EXPECT_FLOAT_EQ(sprites[i]->getPositionY(), c.bottom);
            EXPECT_EQ(sprites[i]->getAnchorPoint(), stage::Vec2(0, 0));
            EXPECT_EQ(sprites[i]->getParent(), container(bg, c.layer));
            EXPECT_TRUE(sprites[i]->isFrameDisplayed(frames.spriteFrameByName(c.picture)));
        }
        EXPECT_GT(right(sprites.back()), 800);
    }

    EXPECT_TRUE(bg->getWasterLandBatchNode()->isVisible());
    EXPECT_FALSE(bg->getGoldBatchNode()->isVisible());
    // The gold area's containers exist from the start but hold nothing until the first switch, so
    // its pools are full.
    for (int layer = 4; layer < kBgLayerCount; ++layer) {
        EXPECT_TRUE(placed(bg, layer).empty());
        EXPECT_EQ(container(bg, layer)->getChildrenCount(), 0u);
    }
    EXPECT_EQ(bg->getBgType(), 0);
}

TEST_F(ZQMapBgLayerTest, TheFixedSceneryStandsAndTheGlowsPulse) {
    ZQMapBgLayer* bg = makeLayer();
    stage::Node* ruins = container(bg, 0);
    std::vector<stage::Node*> glows;
    // The glows have no accessor and are told apart from the scrolling sprites by their z of -1;
    // the checks below rely on the order in which they were added.
    for (stage::Node* child : ruins->getChildren())
        if (child->getLocalZOrder() == -1) glows.push_back(child);
    ASSERT_EQ(glows.size(), 2u);
    EXPECT_EQ(glows[0]->getPosition(), stage::Vec2(133, 219));
    EXPECT_EQ(glows[1]->getPosition(), stage::Vec2(717, 214));
    EXPECT_FLOAT_EQ(glows[1]->getScale(), 1.3f);
    for (int layer = 0; layer < kBgLayerCount; ++layer) {
        ASSERT_NE(container(bg, layer), nullptr);
        EXPECT_EQ(container(bg, layer)->getOpacity(), 0);
        EXPECT_EQ(container(bg, layer)->getLocalZOrder(), bgLayerZOrder(layer));
    }

    // The steps add up: 175 frames are 2.5 s, 70 more make 3.5 s and 35 more make 4 s, which is
    // 2.5 s down plus 1.5 s up for glow 2. The tolerance of 2 allows for a frame's difference in
    // the fade.
    stepFrames(static_cast<int>(2.5f * 70));  // glow 2 at its dimmest
    EXPECT_NEAR(glows[1]->getOpacity(), 150, 2);
    stepFrames(70);  // glow 1 at its dimmest
    EXPECT_NEAR(glows[0]->getOpacity(), 150, 2);
    stepFrames(35);  // glow 2 back up after its 1.5 s
    EXPECT_NEAR(glows[1]->getOpacity(), 255, 2);
}

TEST_F(ZQMapBgLayerTest, ScrollingMovesEachLayerByItsFactor) {
    ZQMapBgLayer* bg = makeLayer();
    const float factors[kBgLayersPerType] = {4, 6, 12, 3};  // points for a road gap of 100
    // Sprites are remembered by pointer, not by place in the row, since the update may lay new
    // ones at the right. A shift of at most 12 points is too small to recycle a sprite near the
    // left edge.
    std::vector<std::vector<std::pair<stage::Sprite*, float>>> before(kBgLayersPerType);
    for (int layer = 0; layer < kBgLayersPerType; ++layer)
        for (stage::Sprite* sprite : placed(bg, layer))
            before[layer].push_back({sprite, sprite->getPositionX()});

    bg->updateForMove(100);

    for (int layer = 0; layer < kBgLayersPerType; ++layer)
        for (const auto& [sprite, x] : before[layer])
            EXPECT_NEAR(sprite->getPositionX(), x - factors[layer], 1e-3) << "layer " << layer;
}

TEST_F(ZQMapBgLayerTest, ASpriteGoesBackToItsPoolOnceItsRightEdgeReachesMinus100) {
    struct Case {
        float x;  // of a layer-0 sprite 460 points wide
        bool recycled;
    };
    // The bound includes -100 itself: -560 + 460 = -100 goes back, -559.9 + 460 = -99.9 stays.
    const Case cases[] = {{-560, true}, {-600, true}, {-559.9f, false}, {-300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        ZQMapBgLayer* bg = makeLayer();
        stage::Sprite* sprite = placed(bg, 0).front();
        const int freeBefore = bg->getFreeSpriteCount(0);
        sprite->setPositionX(c.x);

        // A move of 0 still runs the recycling, so the x set above is judged exactly as given. The
        // rightmost sprite has not moved, so no new one is laid and the free count rises by
        // exactly one.
        bg->updateForMove(0);

        EXPECT_EQ(bg->getSpriteArray()->contains(sprite), !c.recycled);
        EXPECT_EQ(sprite->getParent() == nullptr, c.recycled);
        EXPECT_EQ(bg->getFreeSpriteCount(0), freeBefore + (c.recycled ? 1 : 0));
        EXPECT_EQ(pooled(bg, 0), 9);
        // Takes this case's background out of the scene before the next case adds its own.
        bg->removeFromParent();
    }
}

TEST_F(ZQMapBgLayerTest, AnExhaustedPoolLogsAndGrows) {
    scriptDraws(0.5);  // layer 0 lays picture 2 twice, so all three copies of picture 0 wait
    ZQMapBgLayer* bg = makeLayer();
    stage::GameRandom::get().clearScript();

    // Layer 0 starts with 9 - 2 = 7 free sprites. Three calls use up the copies of picture 0 and
    // leave 4 free, all of other pictures, so the next call for picture 0 finds none although the
    // layer's pool is not empty.
    std::vector<stage::Sprite*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(bg->getSpriteWithZorderAndName(100, 0));
    EXPECT_FALSE(logged("NOT ENOUGH BG SPRITE"));

    stage::Sprite* extra = bg->getSpriteWithZorderAndName(100, 0);
    EXPECT_TRUE(logged("NOT ENOUGH BG SPRITE"));
    ASSERT_NE(extra, nullptr);
    // The tag carries the picture's index, which a sprite made in an emergency needs as much as a
    // pooled one.
    EXPECT_EQ(extra->getTag(), 0);
    EXPECT_EQ(extra->getLocalZOrder(), 100);
    EXPECT_EQ(extra->getAnchorPoint(), stage::Vec2(0, 0));
    EXPECT_TRUE(bg->getSpriteArray()->contains(extra));

    taken.push_back(extra);
    for (stage::Sprite* sprite : taken)
        sprite->setPositionX(-1000);
    // Recycles without scrolling. The four taken sprites join the 4 still free, giving 8, and with
    // the 2 placed ones the layer now owns 10: an extra sprite is kept for reuse, not thrown away.
    bg->updateForRemoveBg();
    EXPECT_EQ(bg->getFreeSpriteCount(0), 7 + 1);
    EXPECT_EQ(pooled(bg, 0), 10);
}

TEST_F(ZQMapBgLayerTest, VerticalParallaxLiftsEachLayerOfTheCurrentType) {
    ZQMapBgLayer* bg = makeLayer();
    struct Case {
        int type;
        float y[kBgLayerCount];  // of each container after a rise of 100 and an offset of 10
    };
    // Each y is minus the offset minus the layer's share of the rise: layer 0 takes 4 of 100, so
    // -10 - 4 = -14, and layer 7 takes 14, so -24. The second row depends on the first having run
    // on the same background.
    const Case cases[] = {
        {0, {-14, -16, -22, -13, 0, 0, 0, 0}},
        {1, {-14, -16, -22, -13, -16, -17, -20, -24}},  // type 0's containers keep their place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        bg->exchangeBgType(c.type);
        // Despite its name this moves the containers vertically; x stays 0. Only the containers of
        // the current type are touched.
        bg->updateHorizontalPosition(100, 10);
        for (int layer = 0; layer < kBgLayerCount; ++layer) {
            EXPECT_NEAR(container(bg, layer)->getPositionY(), c.y[layer], 1e-4) << "layer " << layer;
            EXPECT_FLOAT_EQ(container(bg, layer)->getPositionX(), 0);
        }
    }
}

TEST_F(ZQMapBgLayerTest, TheGoldAreaLaysSpaceFromItsStartLinesAndGivesTheRuinsBack) {
    ZQMapBgLayer* bg = makeLayer();
    // Scrolls layer 0 by 20 points, so that finding its first sprite at -0.5 again after the
    // return proves a fresh layout and not the old one shown again.
    bg->updateForMove(500);

    bg->exchangeBgType(1);

    EXPECT_EQ(bg->getBgType(), 1);
    EXPECT_FALSE(bg->getWasterLandBatchNode()->isVisible());
    EXPECT_TRUE(bg->getGoldBatchNode()->isVisible());
    struct Case {
        int layer;
        float firstX, bottom;
    };
    const Case cases[] = {{4, -0.5f, 0}, {5, 450, 198}, {6, 400, 160}, {7, 350, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer));
        const std::vector<stage::Sprite*> sprites = placed(bg, c.layer);
        ASSERT_FALSE(sprites.empty());
        EXPECT_FLOAT_EQ(sprites.front()->getPositionX(), c.firstX);
        EXPECT_FLOAT_EQ(sprites.front()->getPositionY(), c.bottom);
    }
    // One horizon covers the screen; the rocks stand far apart.
    EXPECT_GT(right(placed(bg, 4).back()), 800);
    // The switch itself returns every ruin sprite to its pool at once, including those still on
    // screen, without waiting for them to scroll out.
    for (int layer = 0; layer < kBgLayersPerType; ++layer) {
        EXPECT_TRUE(placed(bg, layer).empty());
        EXPECT_EQ(bg->getFreeSpriteCount(layer), kPooledPerLayer[layer]);
    }

    bg->exchangeBgType(0);
    EXPECT_TRUE(bg->getWasterLandBatchNode()->isVisible());
    EXPECT_FALSE(bg->getGoldBatchNode()->isVisible());
    EXPECT_FLOAT_EQ(placed(bg, 0).front()->getPositionX(), -0.5f);
    for (int layer = 4; layer < kBgLayerCount; ++layer)
        EXPECT_EQ(bg->getFreeSpriteCount(layer), kPooledPerLayer[layer]);
}

// The generated pictures must be wide enough that three copies of a layer-0 or
// layer-4 picture, and eight of a layer 1 to 3 one, are always enough.
TEST_F(ZQMapBgLayerTest, AWholeRunOfScrollingNeverRunsThePoolsShortNorOpensAHole) {
    // Several seeds, because whether a pool runs short depends on how often one picture is drawn
    // in a row.
    for (long seed : {1L, 2L, 3L, 4L, 5L}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        stage::GameRandom::get().seed(seed);
        ZQMapBgLayer* bg = makeLayer();
        // Runs after every update, so a hole lasting a single frame is caught. A fatal assertion
        // in here leaves only the lambda, and the frame loop goes on.
        auto checkLayers = [&](int type) {
            // Only the four layers of the given type: 0 to 3 for type 0, 4 to 7 for type 1. The
            // other type's layers are empty and would fail the first check.
            for (int layer = type * kBgLayersPerType; layer < (type + 1) * kBgLayersPerType; ++layer) {
                const std::vector<stage::Sprite*> sprites = placed(bg, layer);
                ASSERT_FALSE(sprites.empty()) << "layer " << layer;
                // Only layers with random gaps are held to the 50-point limit, the largest gap
                // they can draw; the gold rocks stand 700 to 900 points apart by their fixed gaps.
                const bool randomGap = kBgLayerTable[layer].randomGap;
                // The layers laid edge to edge cover the screen from its left edge on.
                if (layer == 0 || layer == 4) {
                    ASSERT_LE(sprites.front()->getPositionX(), 0) << "layer " << layer;
                }
                for (std::size_t i = 1; i < sprites.size() && randomGap; ++i)
                    ASSERT_LE(sprites[i]->getPositionX() - right(sprites[i - 1]), 50) << "layer " << layer;
                // No sprite waits wholly beyond the right edge, which would tie up a copy before
                // it is needed.
                ASSERT_LE(sprites.back()->getPositionX(), 800) << "layer " << layer;
            }
        };
        // A run's worth of ordinary frames, a dash at the 1000-point cap now and then,
        // a stay in the gold area and back.
        for (int frame = 0; frame < 110 * 70; ++frame) {
            // An ordinary frame moves the road about 8.6 points and layer 2 about 1; a dash moves
            // layer 2 by 120 in a single update, which must still recycle and lay enough to leave
            // no hole.
            bg->updateForMove(frame % 500 == 0 ? 1000 : 600.0f / 70);
            checkLayers(0);
        }
        bg->exchangeBgType(1);
        for (int frame = 0; frame < 20 * 70; ++frame) {
            bg->updateForMove(1000.0f / 70);
            checkLayers(1);
        }
        bg->exchangeBgType(0);
        // Checked with no update in between: the switch must lay the ruins itself, or the first
        // frame after the return would show an empty background.
        checkLayers(0);
        EXPECT_FALSE(logged("NOT ENOUGH BG SPRITE"));
        for (int layer = 0; layer < kBgLayerCount; ++layer)
            EXPECT_EQ(pooled(bg, layer), kPooledPerLayer[layer]);
        bg->removeFromParent();
    }
}

// The worst case of the two layers with three copies of each picture: the same
// picture drawn every time. Their pictures are wide enough that a fourth copy is
// never needed (a sprite lingers until its right edge passes -100).
TEST_F(ZQMapBgLayerTest, ThreeCopiesOfOnePictureAreEnoughForTheRuinsAndTheHorizon) {
    // Three copies are enough for layer 0 because its right edges lie 459 apart. If the leftmost
    // is just above -100, the next are just above 359 and 818; the third is already past 800, so
    // no fourth is laid before the first goes back.
    scriptDraws(0.5, 20000);
    ZQMapBgLayer* bg = makeLayer();
    for (int frame = 0; frame < 80 * 70; ++frame)
        bg->updateForMove(1000.0f / 70);
    bg->exchangeBgType(1);
    for (int frame = 0; frame < 80 * 70; ++frame)
        bg->updateForMove(1000.0f / 70);
    // Had the script run out, seeded draws would have mixed in other pictures and the worst case
    // would not have been played.
    ASSERT_GT(stage::GameRandom::get().scriptedLeft(), 0u);
    EXPECT_FALSE(logged("NOT ENOUGH BG SPRITE"));
    EXPECT_EQ(pooled(bg, 0), 9);
    EXPECT_EQ(pooled(bg, 4), 3);
}

TEST_F(ZQMapBgLayerTest, PicturesGapsAndColoursComeFromTheTables) {
    ZQMapBgLayer* bg = makeLayer();

    struct Picture {
        int zOrder, index;
        const char* name;  // null: no such picture
    };
    // The z order must match a layer exactly: 150 lies between two layers, and 0, -100 and 900 lie
    // outside them. Index 3 at z 100 is one past that layer's three pictures.
    const Picture pictures[] = {
        {100, 0, "fxcs_yj_2.png"},  {100, 2, "fxcs_yj_4.png"},
        {300, 4, "fxcs_zj_4.png"},  {400, 3, "fxcs_yun_3.png"},
        {500, 0, "taikong_yj.png"}, {800, 0, "taikong_zj_0.png"},
        {100, 3, nullptr},          {900, 0, nullptr},
        {150, 0, nullptr},          {0, 0, nullptr},
        {-100, 0, nullptr},
    };
    for (const Picture& p : pictures) {
        const char* name = bg->getRandomSpriteWithZorder(p.zOrder, p.index);
        // A null name is turned into text first, since building a std::string from a null pointer
        // is undefined.
        EXPECT_EQ(name == nullptr ? std::string("null") : std::string(name),
                  p.name == nullptr ? std::string("null") : std::string(p.name))
            << "z " << p.zOrder << " index " << p.index;
    }
    // Index -1 asks for a random picture: 37 mod 5 = 2.
    stage::GameRandom::get().pushScriptedUnit(0.37);  // (int)(37) mod 5
    EXPECT_STREQ(bg->getRandomSpriteWithZorder(300, -1), "fxcs_zj_2.png");

    struct Gap {
        int zOrder;
        double draw;  // negative: the layer draws nothing
        float gap;
    };
    // A random gap is -50 + 100 times the draw, so 0.25 gives -25 and 0.99 gives 49. The other
    // layers have fixed gaps, and a z order without a layer gives 0.
    const Gap gaps[] = {{100, -1, -1},  {200, 0.0, -50}, {300, 0.25, -25}, {400, 0.99, 49}, {500, -1, -1},
                        {600, -1, 900}, {700, -1, 800},  {800, -1, 700},   {900, -1, 0}};
    for (const Gap& g : gaps) {
        stage::GameRandom::get().clearScript();
        if (g.draw >= 0) stage::GameRandom::get().pushScriptedUnit(g.draw);
        EXPECT_NEAR(bg->getExtraLeftlineMove(g.zOrder), g.gap, 1e-3) << "z " << g.zOrder;
        // A value still waiting would mean that a layer with random gaps had not drawn its gap
        // from the generator.
        EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), 0u) << "z " << g.zOrder;
    }

    struct Colour {
        int npcType, colourType;
    };
    // Odd types 1 to 13 map to (type - 1) / 2, so 7 gives 3. Anything else, even or out of range,
    // falls back to 4, the colour of type 9.
    const Colour colours[] = {{1, 0},  {3, 1},  {5, 2},  {7, 3}, {9, 4},
                              {11, 5}, {13, 6}, {15, 4}, {0, 4}, {17, 4}};
    for (const Colour& c : colours)
        EXPECT_EQ(bg->getBossFightColorType(c.npcType), c.colourType) << "npc " << c.npcType;

    EXPECT_EQ(bg->getCurrentBatch(0), bg->getWasterLandBatchNode());
    // Changes only the type, without the sprite exchange of exchangeBgType. A type other than 0 or
    // 1 has no batch, so callers can get null.
    bg->setBgType(1);
    EXPECT_EQ(bg->getCurrentBatch(7), bg->getGoldBatchNode());
    bg->setBgType(2);
    EXPECT_EQ(bg->getCurrentBatch(0), nullptr);
}

TEST_F(ZQMapBgLayerTest, ABossTintsTheSceneryAfterItsBlinkAndTheTintBlinksOut) {
    ZQMapBgLayer* bg = makeLayer();
    stage::Sprite* tint = colorLayer(bg);
    ASSERT_NE(tint, nullptr);
    EXPECT_FALSE(tint->isVisible());
    EXPECT_EQ(tint->getLocalZOrder(), 911);
    EXPECT_EQ(tint->getPosition(), stage::Vec2(400, 240));
    EXPECT_FLOAT_EQ(tint->getScale(), 16);
    // With these factors the result is twice the product of tint and scenery: a tint value of 0.5
    // leaves the scenery as it is, higher values brighten it and lower ones darken it.
    const stage::BlendFunc blend{stage::BLEND_DST_COLOR, stage::BLEND_SRC_COLOR};
    EXPECT_EQ(tint->getBlendFunc(), blend);

    struct Case {
        int npcType;
        const char* picture;
    };
    // The cases run in a row on one tint that is never hidden in between, so each also checks that
    // a new boss replaces the colour of the one before. Types 2 and 15 show the fallback to red.
    const Case cases[] = {
        {1, "game/effect_layer_yellow1.png"},  {3, "game/effect_layer_green.png"},
        {5, "game/effect_layer_pink1.png"},    {7, "game/effect_layer_purple.png"},
        {9, "game/effect_layer_red.png"},      {11, "game/effect_layer_pink2.png"},
        {13, "game/effect_layer_yellow2.png"}, {2, "game/effect_layer_red.png"},
        {15, "game/effect_layer_red.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("npc " + std::to_string(c.npcType));
        bg->showEffectLayer(c.npcType);
        // The blink takes 1.5 s, or 105 frames; two more leave room for the actions to start and
        // finish.
        stepFrames(static_cast<int>(1.5f * 70) + 2);
        EXPECT_TRUE(tint->isVisible());
        // Without this check, a picture that failed to load could pass the next line as null equal
        // to null.
        ASSERT_NE(tint->getTexture(), nullptr);
        EXPECT_EQ(tint->getTexture(), stage::TextureCache::get().getTextureForKey(c.picture));
        // Checked again after the change of texture, which must not alter the blend.
        EXPECT_EQ(tint->getBlendFunc(), blend);
    }

    bg->hideEffectLayer();
    stepFrames(static_cast<int>(0.7f * 70) + 2);
    EXPECT_FALSE(tint->isVisible());
    // One more second shows that no leftover step of the blink makes the tint visible again.
    stepFrames(70);
    EXPECT_FALSE(tint->isVisible());
}

TEST_F(ZQMapBgLayerTest, WithoutItsSheetTheBackgroundStaysEmptyAndSaysSoOnce) {
    ZQMapBgLayer* bg = makeLayer(false);
    ASSERT_NE(bg, nullptr);
    // Many updates, so that a layer which reported its failure on each try would push the count
    // below far past one line a layer.
    for (int frame = 0; frame < 100; ++frame)
        bg->updateForMove(10);
    bg->exchangeBgType(1);
    bg->updateForMove(10);
    bg->updateHorizontalPosition(100, 10);
    bg->exchangeBgType(0);

    EXPECT_TRUE(bg->getSpriteArray()->empty());
    int givenUp = 0;
    for (const stage::testing::LogLine& line : logLines())
        if (line.text.find("stays empty") != std::string::npos) ++givenUp;
    // The four ruins layers give up before the switch and the four gold ones after it; going back
    // to type 0 adds no further line.
    EXPECT_EQ(givenUp, kBgLayerCount);
    // The containers exist and follow the vertical parallax even without pictures: -10 for the
    // offset and -10 for layer 6's share of the rise.
    EXPECT_FLOAT_EQ(container(bg, 6)->getPositionY(), -20);
}

// A damaged sheet rect can leave a picture so narrow that its layer's gaps eat it
// up: the layer then stays empty, said once, instead of laying sprite after sprite
// on one spot every frame. A picture one point wider still lays its layer.
TEST_F(ZQMapBgLayerTest, APictureItsGapsCanEatUpLeavesItsLayerEmptyInsteadOfPilingSprites) {
    struct Case {
        int layer;
        float pictureWidth;
        bool givenUp;
    };
    // A layer is given up when its width plus its smallest gap is not above 0: 1 - 1 = 0 and 50 -
    // 50 = 0 are, while 51 - 50 = 1 still moves forward on the worst draw.
    const Case cases[] = {
        {0, 1, true},    // a fixed gap of -1
        {1, 51, false},  // random gaps down to -50
        {2, 50, true},
        {3, 0, true},
    };
    ASSERT_TRUE(stage::SpriteFrameCache::get().addSpriteFramesWithFile("bg.plist"));
    for (const Case& c : cases) {
        const BgLayerRow& row = kBgLayerTable[c.layer];
        // Every picture of the layer is narrowed, since the draw may pick any of them.
        for (int index = 0; index < row.pictureCount; ++index) {
            stage::SpriteFrame* narrow =
                stage::SpriteFrame::create(nullptr, stage::Rect(0, 0, c.pictureWidth, 100));
            stage::SpriteFrameCache::get().addSpriteFrame(narrow, kBgPictureNames[row.firstPicture + index]);
        }
    }
    // The sheet was loaded above; loading it again here could put the real pictures back over the
    // narrow ones.
    ZQMapBgLayer* bg = makeLayer(false);
    for (int frame = 0; frame < 100; ++frame)
        bg->updateForMove(10);

    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer));
        const std::string givenUp = "background layer " + std::to_string(c.layer) + " stays empty";
        const auto lines =
            std::count_if(logLines().begin(), logLines().end(), [&](const stage::testing::LogLine& line) {
                return line.text.find(givenUp) != std::string::npos;
            });
        EXPECT_EQ(lines, c.givenUp ? 1 : 0);
        const std::vector<stage::Sprite*> sprites = placed(bg, c.layer);
        if (c.givenUp) {
            // One sprite may have been laid before the layer was given up; a second would mean
            // piling.
            EXPECT_LE(sprites.size(), 1u);
        } else {
            ASSERT_FALSE(sprites.empty());
            EXPECT_GT(right(sprites.back()), 800);
        }
    }
    // Piling would also have drained a pool and logged this, so the layers must give up before
    // their copies run out.
    EXPECT_FALSE(logged("NOT ENOUGH BG SPRITE"));
}

}  // namespace
