// The geometry the game's collisions and layouts stand on.

#include "stage/base/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stage {
namespace {

// Checks rectangle, vector and affine-transform results against values worked out by hand, with no
// engine set up and no state shared between the tests. Results that pass through trigonometry, a
// root or a real inversion get a tolerance, while whole-number ones are mostly compared exactly.
// The rectangle table is tested in both directions, so intersection has to be symmetric as well as
// right.
TEST(GeometryTest, RectanglesAreClosed) {
    struct Case {
        Rect a, b;
        bool intersect;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},   // touching edges count
        {{0, 0, 10, 10}, {0, 10, 5, 5}, true},   // standing on top: zero-overlap contact
        {{0, 0, 10, 10}, {10, 10, 1, 1}, true},  // touching corners
        {{0, 0, 10, 10}, {10.01f, 0, 5, 5}, false}, {{0, 0, 10, 10}, {2, 2, 1, 1}, true},  // contained
        {{0, 0, 10, 10}, {-5, -5, 2, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersectsRect(c.b), c.intersect);
        EXPECT_EQ(c.b.intersectsRect(c.a), c.intersect);
    }
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // Spans x from 0 to 25 and y from -5 to 10, including the gap between the two.
    EXPECT_EQ(r.unionWith(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
    EXPECT_FLOAT_EQ(r.getMidX(), 5);
}

TEST(GeometryTest, VectorsNormaliseZeroToZeroAndMeasureAngles) {
    EXPECT_EQ(Vec2().normalized(), Vec2());
    Vec2 n = Vec2(3, 4).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(Vec2(0, 0).distance({3, 4}), 5);
    EXPECT_FLOAT_EQ(Vec2(0, 1).angleDegrees(), 90);
    EXPECT_FLOAT_EQ(Vec2(-1, 0).angleDegrees(), 180);
    Vec2 d = Vec2::forAngleDegrees(90);
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, 1, 1e-6);
}

TEST(GeometryTest, TransformsComposeRotateClockwiseAndInvert) {
    AffineTransform turn = AffineTransform::rotation(90);
    Vec2 p = turn.apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);  // clockwise on screen

    // (A * B) applies B first.
    AffineTransform t = AffineTransform::translation(10, 0) * AffineTransform::scaling(2, 3);
    // Scaling gives (2, 3) and the move then gives (12, 3); the other order would give (22, 3).
    EXPECT_EQ(t.apply(Vec2(1, 1)), Vec2(12, 3));
    Vec2 back = t.inverted().apply(Vec2(12, 3));
    EXPECT_NEAR(back.x, 1, 1e-6);
    EXPECT_NEAR(back.y, 1, 1e-6);
    // A collapsed transform has no inverse; it gives identity instead of infinities.
    Vec2 flat = AffineTransform::scaling(0, 0).inverted().apply(Vec2(5, 5));
    EXPECT_EQ(flat, Vec2(5, 5));

    // A turned rectangle comes back as its upright bounding box: a square of side 2 at 45 degrees
    // is as wide as its diagonal, about 2.83.
    Rect box = AffineTransform::rotation(45).apply(Rect(0, 0, 2, 2));
    EXPECT_NEAR(box.width(), 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(box.height(), 2 * std::sqrt(2.0f), 1e-5);
}

}  // namespace
}  // namespace stage
