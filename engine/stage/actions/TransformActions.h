#pragma once
// Actions on a node's scale and rotation (degrees, clockwise positive).
//
// Scale actions interpolate from the scale the node had when they started
// (a node at scale 0 grows from 0). RotateTo takes the shorter way round;
// RotateBy is relative and stacks with other rotations of the same node.

#include "stage/actions/LeafAction.h"

namespace stage {

class ScaleTo : public LeafAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo() : LeafAction(ActionKind::ScaleTo, typeid(ScaleTo)) {}
    bool init(float duration, float scaleX, float scaleY);
};

// Multiplies the start scale: ends at start × factor on each axis.
class ScaleBy : public LeafAction {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy() : LeafAction(ActionKind::ScaleBy, typeid(ScaleBy)) {}
    bool init(float duration, float factorX, float factorY);
};

// The difference to the goal is brought into (−180, 180], so a node at 170°
// rotated to −170° turns 20° clockwise and ends at 190° (the goal plus a turn).
class RotateTo : public LeafAction {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo() : LeafAction(ActionKind::RotateTo, typeid(RotateTo)) {}
    bool init(float duration, float degrees);
};

class RotateBy : public LeafAction {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy() : LeafAction(ActionKind::RotateBy, typeid(RotateBy)) {}
    bool init(float duration, float degrees);
};

}  // namespace stage
