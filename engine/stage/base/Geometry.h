#pragma once
// Points, sizes, rectangles, affine transforms and colours of the 2D design space
// (origin bottom-left, y up, angles in degrees with clockwise positive on screen).

#include <cstdint>

namespace stage {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const;
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // The zero vector normalises to zero, never to NaN.
    Vec2 normalized() const;
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Angle of the vector from the x axis, in degrees (counter-clockwise positive, atan2).
    float angleDegrees() const;
    static Vec2 forAngleDegrees(float degrees);
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    float width() const { return size.width; }
    float height() const { return size.height; }

    // Closed: a point on the edge is inside.
    bool containsPoint(Vec2 p) const;
    // Closed: rectangles whose edges touch intersect (standing on a road is a
    // zero-overlap contact that must count every frame).
    bool intersectsRect(const Rect& other) const;
    Rect unionWith(const Rect& other) const;
};

// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise on screen for positive degrees.
    static AffineTransform rotation(float degrees);

    // (this ∘ other): apply `other` first, then this.
    AffineTransform operator*(const AffineTransform& other) const;
    Vec2 apply(Vec2 p) const;
    Rect apply(const Rect& r) const;  // axis-aligned box of the transformed rect
    AffineTransform inverted() const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// Blend factors as the usual GL constants.
enum BlendFactor : unsigned {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 0x0300,
    BLEND_ONE_MINUS_SRC_COLOR = 0x0301,
    BLEND_SRC_ALPHA = 0x0302,
    BLEND_ONE_MINUS_SRC_ALPHA = 0x0303,
    BLEND_DST_ALPHA = 0x0304,
    BLEND_ONE_MINUS_DST_ALPHA = 0x0305,
    BLEND_DST_COLOR = 0x0306,
    BLEND_ONE_MINUS_DST_COLOR = 0x0307,
};

struct BlendFunc {
    unsigned src = BLEND_ONE;
    unsigned dst = BLEND_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaPremultiplied() { return {BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA};
    }
    static constexpr BlendFunc additive() { return {BLEND_SRC_ALPHA, BLEND_ONE}; }
};

}  // namespace stage
