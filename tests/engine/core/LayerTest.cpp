// Layers and scenes: window-sized, placed by their corner, scaled about their
// centre; colour layers.

#include "stage/core/Layer.h"

#include <gtest/gtest.h>

#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

// Checks where layers and scenes end up in an 800 by 480 window by mapping local points to world
// space. A position places the corner, while the anchor only picks the point that stays still
// under scaling. Colour layers take the window's size unless a width and height are given.
class LayerTest : public HeadlessEngine {};

TEST_F(LayerTest, LayersArePlacedByTheirCornerAndScaledAboutTheirCentre) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->setPosition(100, 50);
    Vec2 corner = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(corner.x, 100);
    EXPECT_FLOAT_EQ(corner.y, 50);

    layer->setPosition(0, 0);
    layer->setScale(2);
    Vec2 centre = layer->convertToWorldSpace(Vec2(400, 240));
    EXPECT_FLOAT_EQ(centre.x, 400);
    EXPECT_FLOAT_EQ(centre.y, 240);
    // The corner is (400, 240) away from the fixed centre. Scale 2 doubles that distance, giving
    // 400 - 800 = -400 and 240 - 480 = -240.
    Vec2 scaledCorner = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(scaledCorner.x, -400);
    EXPECT_FLOAT_EQ(scaledCorner.y, -240);

    // A new anchor moves the centre of scaling only, not the placement.
    layer->setAnchorPoint(Vec2(0, 0));
    Vec2 fixed = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(fixed.x, 0);
    EXPECT_FLOAT_EQ(fixed.y, 0);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(800, 480));
}

TEST_F(LayerTest, ColourLayersFillTheWindowUnlessSized) {
    LayerColor* cover = LayerColor::create(Color4B{0, 0, 0, 160});
    EXPECT_EQ(cover->getContentSize(), Size(800, 480));
    EXPECT_EQ(cover->getOpacity(), 160);
    EXPECT_EQ(cover->getColor(), Color3B::black());
    LayerColor* strip = LayerColor::create(Color4B{255, 0, 0, 255}, 100, 20);
    EXPECT_EQ(strip->getContentSize(), Size(100, 20));
    // The extra parentheses stop the macro from splitting the braces at their commas.
    EXPECT_EQ(strip->getColor(), (Color3B{255, 0, 0}));
}

}  // namespace
}  // namespace stage::testing
