/*
 * Stores polygons in the order they are added and computes the box around their points. Both
 * drawPolygon overloads end in the pointer version, which checks the input and copies the points,
 * so the caller's array may go away after the call.
 */
#include "stage/media/DrawNode.h"

#include <algorithm>

#include "stage/base/Log.h"

namespace stage {

DrawNode* DrawNode::create() {
    return createObject<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (points == nullptr || count < 3) {
        STAGE_LOG_WARN("draw", "a polygon needs three points or more (got %d); nothing drawn",
                       points ? count : 0);
        return;
    }
    DrawPolygon polygon;
    polygon.points.assign(points, points + count);
    polygon.fillColor = fillColor;
    // A negative width becomes 0.
    polygon.borderWidth = std::max(borderWidth, 0.0f);
    polygon.borderColor = borderColor;
    polygons_.push_back(std::move(polygon));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    drawPolygon(points.data(), static_cast<int>(points.size()), fillColor, borderWidth, borderColor);
}

Rect DrawNode::getShapesBounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const DrawPolygon& polygon : polygons_) {
        for (const Vec2& p : polygon.points) {
            // The first point seeds all four limits; starting from 0 would stretch the box to the
            // origin. Points (5, 5), (9, 6) and (7, 8) give origin (5, 5) and size 4 by 3. Border
            // width is not added.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
                continue;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

}  // namespace stage
