#pragma once
// Layout points authored with the origin at the top-left corner (y down), turned
// into the engine's bottom-left coordinates.

#include "stage/base/Geometry.h"

namespace stage {
class Node;
}

// World space: (x, window height − y).
stage::Vec2 psPosToWorld(stage::Vec2 point);
// The node's own space: (x, node content height − y). Without a node, world space.
stage::Vec2 psPosToNode(stage::Vec2 point, const stage::Node* node);
