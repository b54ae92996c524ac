/*
 * Records polygons on a DrawNode and reads back the stored shapes and their joint bounds. Clearing
 * empties both, and unusable point input is logged and stores nothing.
 */
#include "stage/media/DrawNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/HeadlessEngine.h"

namespace stage {
namespace {

class DrawNodeTest : public testing::HeadlessEngine {};

TEST_F(DrawNodeTest, KeepsFilledPolygonsWithTheirColoursAndBounds) {
    DrawNode* node = DrawNode::create();
    const std::vector<Vec2> area = {{249, 126}, {501, 133}, {501, 348}, {249, 348}};
    const Color4F fill{1, 1, 1, 1};
    const Color4F border{1, 0, 0, 0.5f};
    node->drawPolygon(area, fill, 1, border);

    ASSERT_EQ(node->getPolygons().size(), 1u);
    const DrawPolygon& shape = node->getPolygons().front();
    EXPECT_EQ(shape.points, area);
    EXPECT_EQ(shape.fillColor, fill);
    EXPECT_EQ(shape.borderColor, border);
    EXPECT_FLOAT_EQ(shape.borderWidth, 1);
    // Bounds come from the points alone: width 501 − 249 = 252 and height 348 − 126 = 222. The
    // border width of 1 does not enlarge them.
    EXPECT_EQ(node->getShapesBounds(), Rect(249, 126, 252, 222));

    node->clear();
    EXPECT_TRUE(node->getPolygons().empty());
    EXPECT_EQ(node->getShapesBounds(), Rect());
}

TEST_F(DrawNodeTest, APolygonOfFewerThanThreePointsDrawsNothing) {
    DrawNode* node = DrawNode::create();
    const Vec2 line[] = {{0, 0}, {10, 10}};
    node->drawPolygon(line, 2, Color4F{}, 1, Color4F{});
    // The count of 4 passes the three-point minimum, so this call checks that a null pointer is
    // refused on its own account.
    node->drawPolygon(nullptr, 4, Color4F{}, 1, Color4F{});
    EXPECT_TRUE(node->getPolygons().empty());
    EXPECT_TRUE(logged("three points"));
}

}  // namespace
}  // namespace stage
