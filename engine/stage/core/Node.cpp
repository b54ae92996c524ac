/*
 * Keeps the node tree: ownership and order of children, transforms, inherited colour and opacity,
 * and the enter and exit calls. A parent holds one reference to each child and keeps its list
 * sorted by z and then by arrival. `running_` decides whether a new child enters at once and
 * whether new actions and timers start paused, while `transitionFinished_` decides whether it also
 * gets the finished-transition call. Actions, timers and touches live in the director's services,
 * keyed by the node, so entering resumes them, leaving pauses actions and timers, and cleanup
 * removes all three.
 */
#include "stage/core/Node.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/core/Action.h"
#include "stage/core/ActionManager.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/core/Touch.h"
#include "stage/core/TouchDispatcher.h"

namespace stage {
namespace {

// Order of adding across the whole program, so equal-z siblings keep the order
// in which they were added (or last reordered).
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

Scheduler& scheduler() {
    return Director::get().getScheduler();
}
ActionManager& actions() {
    return Director::get().getActionManager();
}
TouchDispatcher& touches() {
    return Director::get().getTouchDispatcher();
}

// Handlers may add or remove children while a list is walked; they walk a copy
// that keeps every node alive, and skip the ones that left in the meantime.
std::vector<RefPtr<Node>> snapshotOf(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Takes the node out of the services first, so that none of them keeps a destroyed node as its
    // target.
    Director& director = Director::get();
    director.getActionManager().removeTarget(this);
    director.getScheduler().removeTarget(this);
    director.getTouchDispatcher().removeListenersOf(this);
    for (Node* child : children_) {
        // A child that someone else still holds outlives its parent, so its pointer back must be
        // cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    return createObject<Node>();
}

bool Node::init() {
    return true;
}

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child == nullptr) {
        STAGE_LOG_WARN("Node", "addChild with a null child ignored");
        return;
    }
    addChild(child, child->localZ_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child == nullptr) {
        STAGE_LOG_WARN("Node", "addChild with a null child ignored");
        return;
    }
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child == nullptr) {
        STAGE_LOG_WARN("Node", "addChild with a null child ignored");
        return;
    }
    // A node has at most one parent; to move it, remove it from the old one first.
    if (child == this || child->parent_ != nullptr) {
        STAGE_LOG_ERROR("Node", "addChild of a node that already has a parent ignored");
        return;
    }
    // The parent's reference, given back by `detachChild` or by the parent's destructor.
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    // Under a parent that is not running the child waits; the parent's own `onEnter` will reach
    // it.
    if (!running_) return;

    // The child's `onEnter` may take it off again. The reference keeps it valid for the `parent_`
    // check, which then skips the second call.
    RefPtr<Node> keepAlive(child);
    child->onEnter();
    if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::insertChild(Node* child, int zOrder) {
    child->localZ_ = zOrder;
    // A fresh arrival number is higher than those before it, so the child lands after siblings of
    // equal z. With siblings at z 0, 0 and 1, a new child at 0 goes to index 2.
    child->arrival_ = nextArrival();
    auto before = [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    };
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, before), child);
}

bool Node::isChild(const Node* node) const {
    // Reads `node->parent_`, so the pointer must be to a live node or null; comparing parents
    // first spares the list search for strangers.
    return node != nullptr && node->parent_ == this &&
           std::find(children_.begin(), children_.end(), node) != children_.end();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!isChild(child)) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit calls and cleanup run while the child is still in the list with its parent set, so its
    // handlers can still reach the tree. They can also remove it, hence the extra reference and
    // the second search below.
    RefPtr<Node> keepAlive(child);
    if (running_ || child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered, paused by `onExit`, and go on when
    // the node enters again.
    if (cleanup) child->cleanup();
    // A leave handler may already have taken it off (then that removal released it).
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // Once removed, the subtree must wait for a new finished-transition call if it is added
    // elsewhere.
    child->forgetFinishedTransition();
    // The parent's reference goes to the frame's pool: a node removed inside its own
    // callback (or under a touch) lives until the frame ends.
    child->autorelease();
}

void Node::adoptFinishedTransition() {
    // Marks a subtree without calling its handlers. `onEnter` uses this when the entering node
    // already carries the mark, so that its children agree with it.
    transitionFinished_ = true;
    for (Node* child : children_)
        child->adoptFinishedTransition();
}

void Node::forgetFinishedTransition() {
    // A mark left behind would make a later `addChild` under this node send the
    // finished-transition call too early.
    transitionFinished_ = false;
    for (Node* child : children_)
        child->forgetFinishedTransition();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    for (const RefPtr<Node>& child : snapshotOf(children_))
        if (isChild(child.get())) detachChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!isChild(child)) return;
    // Taken out before its z changes, since the sorted insert relies on the rest of the list being
    // in order. The child keeps its reference and gets no enter or exit calls. Even with an
    // unchanged z it moves behind its equals.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only; among equal tags the first in z order wins.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    return children_;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    // Null when the topmost node is not a scene, as in a tree not yet attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int zOrder) {
    // The parent must do it: writing `localZ_` directly would leave its list out of order.
    if (parent_ != nullptr) {
        parent_->reorderChild(this, zOrder);
        return;
    }
    localZ_ = zOrder;
}

// --- transform ----------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t = AffineTransform::translation(position_.x, position_.y);
    // Placed by the corner, turned and scaled about the anchor.
    if (ignoreAnchorForPosition_) t = t * AffineTransform::translation(anchor.x, anchor.y);
    // The rightmost step applies first: the anchor moves to the origin, then scaling, rotation and
    // placement follow. A 100x100 node with a centred anchor, unscaled and unturned at (10, 20),
    // puts its corner at (-40, -30), or at (10, 20) when the anchor is ignored for position.
    return t * AffineTransform::rotation(rotation_) * AffineTransform::scaling(scaleX_, scaleY_) *
           AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::nodeToWorldTransform() const {
    // Built anew on each call from this node up to the root, so a moved ancestor counts at once
    // and the cost grows with depth.
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    // Meaningful only while no scale on the path to the root is zero, since such a transform has
    // no inverse.
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor instead of the corner: in a 100x100 node with a centred anchor, the
    // corner reads (-50, -50).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (touch == nullptr) return {};
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const {
    // In the parent's space and from this node's content size alone; children reaching outside it
    // do not count.
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- appearance -------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}
void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}
void Node::setColor(const Color3B& color) {
    color_ = color;
}

std::uint8_t Node::getDisplayedOpacity() const {
    // The flag is the parent's: it decides whether its children inherit. The parent's displayed
    // value already includes what it inherits itself.
    if (parent_ == nullptr || !parent_->cascadeOpacity_) return opacity_;
    // Computed in int, so the product cannot overflow a byte, then truncated: 128 under a
    // displayed 128 gives 16384 / 255 = 64.
    return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (parent_ == nullptr || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    // Each channel is scaled like opacity, so a parent channel of 255 changes nothing and 0 blacks
    // it out.
    return {static_cast<std::uint8_t>(color_.r * p.r / 255), static_cast<std::uint8_t>(color_.g * p.g / 255),
            static_cast<std::uint8_t>(color_.b * p.b / 255)};
}

// --- lifecycle ----------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their handlers enters through
    // `addChild`. The copy being walked does not hold it, so this loop does not enter it twice.
    running_ = true;
    for (const RefPtr<Node>& child : snapshotOf(children_)) {
        if (child->parent_ != this) continue;
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->adoptFinishedTransition();
    }
    // Comes after the children have entered; actions and timers added while the node was outside a
    // running tree start moving from here.
    resumeTimersAndActions();
}

void Node::onEnterTransitionDidFinish() {
    // Marked first: children that an override adds after calling this get theirs at once.
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : snapshotOf(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : snapshotOf(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseTimersAndActions();
    // Cleared before the children leave, so a node added here by one of their handlers is not
    // entered into a tree that is going away.
    running_ = false;
    for (const RefPtr<Node>& child : snapshotOf(children_))
        if (child->parent_ == this) child->onExit();
}

void Node::cleanup() {
    // Removes instead of pausing, so nothing resumes if the node enters again. It does not look at
    // `running_`, so it also clears a node that has never entered.
    actions().removeAllActionsFromTarget(this);
    scheduler().unscheduleAllForTarget(this);
    touches().removeListenersOf(this);
    for (const RefPtr<Node>& child : snapshotOf(children_))
        if (child->parent_ == this) child->cleanup();
}

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        STAGE_LOG_WARN("Node", "runAction with a null action ignored");
        return nullptr;
    }
    // Added paused while the node is not running; `onEnter` resumes it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(this);
}

// --- timers -------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this, this, !running_);
}
void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

bool Node::isOwnTimerClass(bool matches) const {
    // The caller makes the class test and passes in the result; this logs a mismatch and returns
    // the answer so that the caller can refuse the timer.
    if (!matches) STAGE_LOG_ERROR("Node", "a timer of another class cannot run on this node; not scheduled");
    return matches;
}

void Node::scheduleTimer(TimerFn fn, float interval, unsigned repeat, float delay) {
    // As with actions, a timer set before the node enters waits paused and starts with `onEnter`.
    scheduler().schedule(this, fn, interval, repeat, delay, !running_);
}

void Node::scheduleTimerOnce(TimerFn fn, float delay) {
    scheduler().scheduleOnce(this, fn, delay, !running_);
}
void Node::unscheduleTimer(TimerFn fn) {
    scheduler().unschedule(this, fn);
}
bool Node::isTimerScheduled(TimerFn fn) const {
    return scheduler().isScheduled(this, fn);
}
void Node::unscheduleAllTimers() {
    scheduler().unscheduleAllForTarget(this);
}

// Touch listeners are not part of this pause.
void Node::pauseTimersAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

// `onEnter` calls this whatever happened before, so a pause made by hand on a node outside the
// running tree ends when it enters.
void Node::resumeTimersAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace stage
