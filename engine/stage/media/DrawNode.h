#pragma once
// A node that keeps filled polygons drawn in its own space: the mask shapes of
// clipping nodes, and a renderer's flat shapes.

#include <vector>

#include "stage/core/Node.h"

namespace stage {

struct DrawPolygon {
    std::vector<Vec2> points;
    Color4F fillColor;
    float borderWidth = 0;
    Color4F borderColor;
};

class DrawNode : public Node {
public:
    static DrawNode* create();
    // Public so that `createObject` can build it; game code calls `create`.
    DrawNode() = default;
    bool init() override;

    // Fewer than three points (or none given) draw nothing, with a log line.
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void clear() { polygons_.clear(); }

    const std::vector<DrawPolygon>& getPolygons() const { return polygons_; }
    // The box around every shape, in the node's own space; empty without shapes.
    Rect getShapesBounds() const;

private:
    std::vector<DrawPolygon> polygons_;
};

}  // namespace stage
