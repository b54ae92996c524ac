#pragma once
// Layers: window-sized nodes placed by their bottom-left corner and scaled about
// their centre, with an optional swallowing touch listener that calls the
// layer's own touch handlers. A colour layer fills its size with one colour.

#include "stage/core/Node.h"
#include "stage/core/Touch.h"

namespace stage {

class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    bool init() override;

    // Registers (or removes) the layer's one-touch-at-a-time, swallowing listener.
    // Idempotent. The listener receives touches only while the layer is running.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void cleanup() override;

    // Public so that `createObject` can build layers; game code calls `create`.
    Layer() = default;

private:
    bool touchEnabled_ = false;
};

class LayerColor : public Layer {
public:
    // Window-sized by default.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);

    LayerColor() = default;
};

}  // namespace stage
