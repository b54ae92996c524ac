#pragma once
// A node that shows its children only inside the shape of a stencil (outside it
// when inverted). The stencil is not a child: it is entered, left and cleaned up
// with the clipping node, so its actions run and its transform, taken in the
// clipping node's space, moves and sizes the window. Headless, only the
// parameters and the geometry are kept; a renderer clips by the stencil's box.

#include "stage/core/Node.h"

namespace stage {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    // Public so that `createObject` can build it; game code calls `create`.
    ClippingNode() = default;
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    virtual bool initWithStencil(Node* stencil);

    // Retains the new stencil; one replaced while running leaves with cleanup.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    // Content shows where the stencil's alpha exceeds the threshold; 1 (the
    // default) keeps the stencil's whole shape.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The stencil's shape as a world rectangle: a draw node's shapes, any other
    // node's (0, 0, w, h), through the stencil's transform in this node's space and
    // this node's own. Empty without a stencil.
    Rect getStencilWorldRect() const;
    // Whether a child's pixel at this world point shows (always, without a stencil).
    bool showsWorldPoint(const Vec2& worldPoint) const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace stage
