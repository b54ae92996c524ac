/*
 * Keeps a stencil beside the children and answers which world points it lets through. Because the
 * stencil is not in the child list, each lifecycle call is forwarded to it by hand, and setStencil
 * brings a stencil swapped in while running to the state this node has reached.
 */
#include "stage/media/ClippingNode.h"

#include "stage/media/DrawNode.h"

namespace stage {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createObject<ClippingNode>(&ClippingNode::initWithStencil, stencil);
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

bool ClippingNode::init() {
    return initWithStencil(nullptr);
}

bool ClippingNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old one is released, so that a new stencil kept alive only through the
    // old one survives the swap.
    if (stencil) stencil->retain();
    Node* old = stencil_;
    stencil_ = stencil;
    if (old) {
        if (old->isRunning()) {
            old->onExit();
            old->cleanup();
        }
        old->release();
    }
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        if (hasFinishedEnterTransition()) stencil_->onEnterTransitionDidFinish();
    }
}

Rect ClippingNode::getStencilWorldRect() const {
    if (stencil_ == nullptr) return Rect();
    Rect local(Vec2(), stencil_->getContentSize());
    if (const auto* shapes = dynamic_cast<const DrawNode*>(stencil_)) local = shapes->getShapesBounds();
    const AffineTransform toWorld = nodeToWorldTransform() * stencil_->nodeToParentTransform();
    return toWorld.apply(local);
}

bool ClippingNode::showsWorldPoint(const Vec2& worldPoint) const {
    if (stencil_ == nullptr) return true;
    // Inverting flips the answer: a point inside the box gives true != true, so it is hidden.
    return getStencilWorldRect().containsPoint(worldPoint) != inverted_;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving runs in the reverse order of entering, stencil before node.
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace stage
