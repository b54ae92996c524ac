#pragma once
// A window of a fixed view size onto a larger container that the finger drags.
// The container's position is the content offset: with the container's bottom
// at the view's bottom the offset is 0, and the top of a taller content shows at
// −(content height − view height). Drags keep the offset inside that range.
//
// The view claims a touch only inside its own rectangle. Menus and other
// listeners inside the container are drawn after it, so they are asked first and
// keep their taps; a drag that starts on none of them scrolls the view.

#include "stage/core/Layer.h"

namespace stage {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Layer {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    ScrollView() = default;
    enum class Direction { None, Horizontal, Vertical, Both };
    // A finger must travel this far (design points) before the view scrolls, so a
    // tap that wobbles a little stays a tap.
    static constexpr float kDragThreshold = 8;

    // Without a container the view makes an empty node as its container.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    // A negative view size is logged and taken as 0.
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // The view size is also the node's content size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The view's rectangle in world space: what it shows, and where it takes touches.
    Rect getViewRect() const;
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }

    Node* getContainer() const { return container_; }
    // Replaces the container (the old one leaves with cleanup); null is ignored.
    void setContainer(Node* container);
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // Sets the container's position as given (no clamping) and tells the delegate.
    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const;
    // The range drags keep the offset in: min = view − content × zoom, max = (0, 0);
    // content smaller than the view pins the offset at min (its top at the view's top).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(); }

    // Scales the container about its origin and tells the delegate.
    void setZoomScale(float scale);
    float getZoomScale() const;

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Between a claimed began and its end: the finger is down on the view.
    bool isTouchTracked() const { return tracking_; }
    // The tracked finger went past the drag threshold (stays readable until the next began).
    bool isTouchMoved() const { return touchMoved_; }
    bool isDragging() const { return dragging_; }

    // Claims one finger at a time, only inside the view rectangle and only while
    // the view and all its ancestors are visible. Callable directly with a
    // synthetic touch and a null event.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Children go into the container; the container itself stays the view's child.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void onEnter() override;
    // A view that leaves mid-drag forgets the finger.
    void onExit() override;
    void cleanup() override;

protected:
    // After every offset change, before the delegate hears of it.
    virtual void onScrolled();
    Vec2 clampOffset(const Vec2& offset) const;
    bool isShownWithAncestors() const;
    // Ends the tracked touch without further effect.
    void forgetTouch();

private:
    Size viewSize_;
    Node* container_ = nullptr;
    Direction direction_ = Direction::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool clippingToBounds_ = true;

    bool tracking_ = false;
    bool touchMoved_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 touchLast_;
    // Set when a cleanup (not the game) switched the touches off.
    bool relistenOnEnter_ = false;
};

}  // namespace stage
