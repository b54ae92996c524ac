/*
 * Moves a container node behind a window of fixed size, with the container's position as the only
 * record of how far it is scrolled. A touch claimed by onTouchBegan feeds onTouchMoved, which
 * turns each step of the finger into a clamped offset for setContentOffset, until forgetTouch ends
 * the tracking. Offsets set by code take the same last step, so the delegate hears of them too.
 * The child methods redirect into the container, and the view's own code names the Node or Layer
 * version when it means a direct child. The container may be null, and the methods that use it
 * check for that.
 */
#include "stage/media/ScrollView.h"

#include <algorithm>

#include "stage/base/Log.h"

namespace stage {

namespace {
constexpr const char* kTag = "scroll";
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createObject<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    if (container == nullptr) container = Node::create();
    setContainer(container);
    setTouchEnabled(true);
    return true;
}

// Keeps viewSize_ and the node's content size equal. A negative side becomes 0 on its own: (-5,
// 100) gives (0, 100).
void ScrollView::setViewSize(const Size& size) {
    Size checked = size;
    if (checked.width < 0 || checked.height < 0) {
        STAGE_LOG_WARN(kTag, "view size %gx%g is negative; taken as 0", size.width, size.height);
        checked = Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f));
    }
    viewSize_ = checked;
    Layer::setContentSize(checked);
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().apply(Rect(Vec2(), viewSize_));
}

void ScrollView::setContainer(Node* container) {
    if (container == nullptr || container == container_) return;
    if (container->getParent() != nullptr) {
        STAGE_LOG_WARN(kTag, "a container that already has a parent cannot be used; ignored");
        return;
    }
    // The Node versions go around this class's overrides: its removeChild would clear container_,
    // and its addChild overloads exist to send children into the container.
    if (container_ != nullptr) Node::removeChild(container_, true);
    container_ = container;
    // With the anchor at the bottom-left corner and in force, the container's position is that
    // corner, which the offset arithmetic relies on; zoom then also scales about it.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2());
    container_->setPosition(Vec2());
    Node::addChild(container_, 0, container_->getTag());
}

void ScrollView::setContainerSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size();
}

void ScrollView::setContentOffset(const Vec2& offset) {
    if (container_ == nullptr) return;
    container_->setPosition(offset);
    onScrolled();
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

// The offset at which the content's top right corner meets the view's. A 200 x 200 view on 200 x
// 500 content gives (0, -300) at zoom 1 and (-200, -800) at zoom 2.
Vec2 ScrollView::minContainerOffset() const {
    const Size content = getContainerSize();
    const float zoom = getZoomScale();
    return Vec2(viewSize_.width - content.width * zoom, viewSize_.height - content.height * zoom);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // max after min: a content smaller than the view gets `low`, its top at the view's top.
    return Vec2(std::max(low.x, std::min(high.x, offset.x)), std::max(low.y, std::min(high.y, offset.y)));
}

// A scale of 0 or less is ignored. The offset is not clamped to the new range here; the next drag
// step does that.
void ScrollView::setZoomScale(float scale) {
    if (container_ == nullptr || scale <= 0) return;
    container_->setScale(scale);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const {
    return container_ ? container_->getScaleX() : 1.0f;
}

void ScrollView::onScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool ScrollView::isShownWithAncestors() const {
    for (const Node* node = this; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Refusing while tracking_ is set keeps a second finger from replacing the start and last points
// of the first.
bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (touch == nullptr || tracking_ || !isShownWithAncestors()) return false;
    const Vec2 point = touch->getLocation();
    if (!getViewRect().containsPoint(point)) return false;
    tracking_ = true;
    touchMoved_ = false;
    dragging_ = false;
    touchStart_ = point;
    touchLast_ = point;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (touch == nullptr || !tracking_) return;
    const Vec2 point = touch->getLocation();
    Vec2 delta = point - touchLast_;
    // Updated even below the threshold, so the content does not jump when the drag starts. From a
    // start at y 100, a move to 106 scrolls nothing; a move on to 110 passes the 8 points and
    // scrolls by 4, not 10.
    touchLast_ = point;
    if (!touchMoved_ && (point - touchStart_).length() > kDragThreshold) {
        touchMoved_ = true;
        dragging_ = true;
    }
    if (!dragging_) return;
    switch (direction_) {
        case Direction::None:
            return;
        case Direction::Horizontal:
            delta.y = 0;
            break;
        case Direction::Vertical:
            delta.x = 0;
            break;
        case Direction::Both:
            break;
    }
    const Vec2 offset = clampOffset(getContentOffset() + delta);
    // A drag pushed against the end of the range changes nothing, so the delegate is not called
    // for it.
    if (offset == getContentOffset()) return;
    setContentOffset(offset);
}

void ScrollView::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    forgetTouch();
}

void ScrollView::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    forgetTouch();
}

// Leaves touchMoved_ alone, so that after the finger lifts a caller can still tell a drag from a
// tap.
void ScrollView::forgetTouch() {
    tracking_ = false;
    dragging_ = false;
}

// The container itself, or a child added while there is no container, joins the view directly. The
// two overloads below follow the same rule.
void ScrollView::addChild(Node* child) {
    if (child == container_ || container_ == nullptr) {
        Layer::addChild(child);
        return;
    }
    container_->addChild(child);
}

void ScrollView::addChild(Node* child, int zOrder) {
    if (child == container_ || container_ == nullptr) {
        Layer::addChild(child, zOrder);
        return;
    }
    container_->addChild(child, zOrder);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (child == container_ || container_ == nullptr) {
        Layer::addChild(child, zOrder, tag);
        return;
    }
    container_->addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (container_ != nullptr && child != nullptr && child->getParent() == container_) {
        container_->removeChild(child, cleanup);
        return;
    }
    // Cleared before the removal, which may free the container. From then on offset and zoom calls
    // do nothing, and new children join the view itself.
    if (child == container_) container_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    if (!relistenOnEnter_) return;
    relistenOnEnter_ = false;
    setTouchEnabled(true);
}

// Without this, tracking_ could stay set after the view leaves, and onTouchBegan would refuse
// every touch after it returns.
void ScrollView::onExit() {
    forgetTouch();
    Layer::onExit();
}

void ScrollView::cleanup() {
    // Read before the base cleanup, which switches touches off. onEnter turns them on again only
    // if they were on here, so a view the game made untouchable stays so.
    const bool listening = isTouchEnabled();
    Layer::cleanup();
    relistenOnEnter_ = listening;
}

}  // namespace stage
