#pragma once
// What the list screens implement beside the engine's table delegate and data
// source. Nothing in the game calls it yet.

#include "stage/base/Geometry.h"

class ZQTableViewDelegate {
public:
    virtual ~ZQTableViewDelegate();
    virtual void tableTouchMoved(stage::Vec2 point) = 0;
};
