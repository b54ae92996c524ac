/*
 * Builds window-sized layers and ties their touch switch to the director's dispatcher. Colour
 * layers run the plain layer set-up first and then put their own colour, opacity and size over it.
 * Cleanup turns touch off before the node's general cleanup, which keeps the switch and the
 * registration in step.
 */
#include "stage/core/Layer.h"

#include "stage/core/Director.h"
#include "stage/core/TouchDispatcher.h"

namespace stage {

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Read once: a later change of the design size does not resize the layer.
    setContentSize(Director::get().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    TouchDispatcher& dispatcher = Director::get().getTouchDispatcher();
    if (enabled) {
        dispatcher.addListener(this, this, true);
    } else {
        dispatcher.removeListener(this, this);
    }
}

bool Layer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) {
    // Claims no touch by default; a subclass overrides this to take one.
    return false;
}
void Layer::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
void Layer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
void Layer::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}

void Layer::cleanup() {
    // Goes through the setter so that the flag falls with the listener. If only the listener went,
    // a later `setTouchEnabled(true)` would return early and register nothing.
    setTouchEnabled(false);
    Node::cleanup();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::get().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createObject<LayerColor>(
        [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    // Alpha becomes the node's opacity, so fade actions work on the fill.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::get().getWinSize();
    return initWithColor(color, win.width, win.height);
}

}  // namespace stage
