/*
 * Does the trigonometry, rectangle tests and matrix arithmetic of the 2D design space. One
 * constant converts degrees to and from radians; vector angles run counter-clockwise, while a
 * transform's rotation runs clockwise. A transformed rectangle comes back as a box built from its
 * mapped corners.
 */
#include "stage/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stage {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

}  // namespace

float Vec2::length() const {
    return std::sqrt(lengthSquared());
}

Vec2 Vec2::normalized() const {
    float len = length();
    if (len == 0.0f) return {};
    return {x / len, y / len};
}

float Vec2::angleDegrees() const {
    return std::atan2(y, x) / kDegreesToRadians;
}

Vec2 Vec2::forAngleDegrees(float degrees) {
    float r = degrees * kDegreesToRadians;
    return {std::cos(r), std::sin(r)};
}

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

Rect Rect::unionWith(const Rect& other) const {
    float minX = std::min(getMinX(), other.getMinX());
    float minY = std::min(getMinY(), other.getMinY());
    float maxX = std::max(getMaxX(), other.getMaxX());
    float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float degrees) {
    // y points up, so a clockwise turn on screen is a negative mathematical angle.
    float r = degrees * kDegreesToRadians;
    float c = std::cos(r);
    float s = std::sin(r);
    // For 90 degrees c is 0 and s is 1, so (1, 0) maps to (0, -1): right turns to down.
    return {c, -s, s, c, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    // The other's translation passes through this linear part before tx and ty are added, so order
    // matters: translation(10, 0) * scaling(2, 2) takes x = 1 to 12, the reverse product to 22.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Vec2 AffineTransform::apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    // After a rotation or a mirroring scale, a different corner may be the extreme one, so two
    // opposite corners would not do.
    Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A collapsed transform (scale 0) has no inverse; identity keeps conversions finite.
    if (det == 0.0f) return identity();
    float inv = 1.0f / det;
    // The last two terms undo the translation through the inverted linear part: scale 2 with tx 10
    // gives scale 0.5 with tx -5, which takes 12 back to 1.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace stage
