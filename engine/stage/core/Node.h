#pragma once
// The scene-graph node: a transform, children ordered by local z and order of
// adding, a tag, and the lifecycle that starts and stops its timers, actions and
// touches. A parent holds a reference to each child.
//
// Lifecycle:
// - Adding a child to a running parent calls the child's `onEnter` and then, when
//   the parent has finished its own enter transition, its
//   `onEnterTransitionDidFinish`, recursively and inside the add.
// - The base `onEnter` marks the node running, enters every child and resumes the
//   node's own timers and actions; the base `onExit` pauses them, marks it not
//   running and calls `onExit` on every child. Subclasses that call the base
//   handlers directly freeze and unfreeze a subtree this way; the enter handler
//   never re-runs `onEnterTransitionDidFinish`.
// - Removal with cleanup runs `onExit` on the subtree, then drops all its actions,
//   timers and touch listeners. Without cleanup, only `onExit` runs; timers and
//   actions stay, paused, and resume when the node is added again.
// - Timers and actions registered on a node that is not running start paused.

#include <string>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/core/Scheduler.h"

namespace stage {

class Action;
class Scene;
class Touch;

constexpr int kNoTag = -1;

class Node : public Ref, public Updatable {
public:
    static Node* create();
    // Public so that `createObject` can build nodes; game code calls `create`.
    Node();
    ~Node() override;
    virtual bool init();

    // --- children -----------------------------------------------------------
    // Uses the child's stored local z (0 unless set) and tag.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    // No-op when no child has the tag; removes the first such child.
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // Changes a child's local z; it goes last among the children of that z.
    virtual void reorderChild(Node* child, int zOrder);

    Node* getChildByTag(int tag) const;
    // Children in draw order: by local z, equal z by order of adding.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is part of, or null.
    Scene* getScene() const;

    // --- identity -------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return localZ_; }
    // Through the parent's reorder when the node has a parent.
    void setLocalZOrder(int zOrder);
    // Draw and touch order across the whole scene: a higher global z comes later
    // (drawn on top, touched first); 0 keeps the scene-graph order.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    int getUserInt() const { return userInt_; }
    void setUserInt(int value) { userInt_ = value; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // --- transform --------------------------------------------------------------
    // The one position setter that actions use; subclasses may override it.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // Layers are placed by their bottom-left corner whatever their anchor, which
    // stays the centre of their scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Local → parent: T(position) · R(rotation) · S(scale) · T(−anchor in points).
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // The rectangle (0,0,w,h) through the node-to-parent transform, in the parent's
    // space. Game objects override it with their own collision boxes.
    virtual Rect boundingBox() const;

    // --- appearance -----------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Every node has an opacity and a colour; they reach children only when the
    // cascade flags are set.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour as drawn: own values times the cascading ancestors'.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    virtual void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    virtual void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }
    virtual void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    virtual BlendFunc getBlendFunc() const { return blend_; }

    // --- lifecycle ------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and touch listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    bool hasFinishedEnterTransition() const { return transitionFinished_; }

    // --- actions ----------------------------------------------------------------------
    // Runs from the next action pass; returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops the first running action with the tag.
    void stopActionByTag(int tag);
    // Stops every running action with the tag.
    void stopAllActionsByTag(int tag);
    // The running action with the tag, or null once it has finished.
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------
    // Per-frame `update(dt)`, run in registration order. Registering twice is a no-op.
    void scheduleUpdate();
    void unscheduleUpdate();
    void update(float /*dt*/) override {}

    // The member function must be one of this node's own class: a method of another
    // class is refused with a log line (schedule it on its own object, or through the
    // scheduler with that object as the target).
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        if (isOwnTimerClass(dynamic_cast<T*>(this) != nullptr))
            scheduleTimer(timerFn(fn), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        if (isOwnTimerClass(dynamic_cast<T*>(this) != nullptr)) scheduleTimerOnce(timerFn(fn), delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleTimer(timerFn(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isTimerScheduled(timerFn(fn));
    }
    // Logs and returns false when a timer's member function belongs to another class.
    bool isOwnTimerClass(bool matches) const;
    void scheduleTimer(TimerFn fn, float interval, unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleTimerOnce(TimerFn fn, float delay);
    void unscheduleTimer(TimerFn fn);
    bool isTimerScheduled(TimerFn fn) const;
    // Removes the node's custom timers and its per-frame update; actions stay.
    void unscheduleAllTimers();

    // Non-recursive pause and resume of this node's own timers and actions (not
    // virtual on purpose: the lifecycle never routes through a game's pause()).
    void pauseTimersAndActions();
    void resumeTimersAndActions();

private:
    // Declared first, so that they share the object's first cache line with the
    // reference count: the action pass retains the node and writes these at every step.
    Vec2 position_;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;

protected:
    // Children that the dispatcher and the renderer walk; subclasses keep the order.
    std::vector<Node*> children_;

private:
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    bool isChild(const Node* node) const;
    // A node taken off its parent enters its next parent afresh, so a stale flag
    // must not hand its future children an early enter-transition-finished.
    void forgetFinishedTransition();
    // A node entered by an unfreeze never gets the finish handler, but it stands in a
    // finished tree: nodes added to it later get enter then finish, like anywhere else.
    void adoptFinishedTransition();

    Node* parent_ = nullptr;
    int tag_ = kNoTag;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned arrival_ = 0;
    int userInt_ = 0;
    std::string name_;

    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;

    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;

    bool running_ = false;
    bool transitionFinished_ = false;
};

}  // namespace stage
