/*
 * Flips a point's y by subtracting it from the height of the window or of a node, leaving x alone;
 * in a node 100 high, y 30 becomes 70.
 */
#include "app/DesignCoordinates.h"

#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"

stage::Vec2 psPosToWorld(stage::Vec2 point) {
    return stage::Vec2(point.x, stage::Director::get().getWinSize().height - point.y);
}

stage::Vec2 psPosToNode(stage::Vec2 point, const stage::Node* node) {
    if (node == nullptr) {
        STAGE_LOG_WARN("layout", "psPosToNode: no node given, the point is taken in world space");
        return psPosToWorld(point);
    }
    return stage::Vec2(point.x, node->getContentSize().height - point.y);
}
