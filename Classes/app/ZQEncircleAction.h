#pragma once
// Moves a node once around an ellipse per duration, clockwise on screen from the
// left end, and swaps its z-order so that it passes behind a reference object on
// the upper half and in front of it on the lower half. The z swap goes through
// the target's parent, so the target must keep a parent while the action runs.

#include "stage/base/Geometry.h"
#include "stage/core/Action.h"

// The orbit, in the coordinates of the moving node's parent. The vertical
// half-height is sqrt(a² − c²), so focusDistance must not exceed majorHalfAxis.
struct _ellipseConfig {
    stage::Vec2 center;
    float majorHalfAxis = 0;  // a: the horizontal half-width
    float focusDistance = 0;  // c: from the centre to a focus
};

class ZQEncircleAction : public stage::ActionInterval {
public:
    static ZQEncircleAction* create(float duration, const _ellipseConfig& ellipse, int behindZOrder,
                                    int frontZOrder);
    // A focus distance beyond the half axis is logged and taken as the half axis
    // (a flat orbit), so the height never becomes the root of a negative number.
    bool initWithDuration(float duration, const _ellipseConfig& ellipse, int behindZOrder, int frontZOrder);

    void update(float t) override;
    // The action is neither copied nor reversed.
    stage::Action* clone() const override { return nullptr; }
    stage::Action* reverse() const override { return nullptr; }

private:
    void reorderTarget(float dy);

    int frontZOrder = 0;
    int behindZOrder = 0;
    _ellipseConfig ellipse;
};
