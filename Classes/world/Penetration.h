#pragma once
// How deep one rectangle reaches into another along each axis: the road
// collisions of the hero, the enemies and the road objects push out by it.

#include <cmath>

#include "stage/base/Geometry.h"

// Whole points, truncated, signed + when the first rectangle's centre is at or
// beyond (right of, above) the second's.
struct Penetration {
    int x;
    int y;
};

inline int penetrationAlong(float centre, float size, float otherCentre, float otherSize) {
    const float depth = std::fabs(size / 2 + otherSize / 2 - std::fabs(centre - otherCentre));
    return static_cast<int>(centre >= otherCentre ? depth : -depth);
}

inline Penetration penetration(const stage::Rect& body, const stage::Rect& other) {
    return {penetrationAlong(body.getMidX(), body.width(), other.getMidX(), other.width()),
            penetrationAlong(body.getMidY(), body.height(), other.getMidY(), other.height())};
}
