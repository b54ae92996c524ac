#pragma once
// One finger on the screen. The same object reaches every listener of a touch in
// turn, so a change one listener makes to it is seen by the next.

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class Touch : public Ref {
public:
    static Touch* create();
    bool init() { return true; }

    int getId() const { return id_; }
    // View coordinates: origin top-left, y down (world y = window height − view y).
    void setTouchInfo(int id, float viewX, float viewY);
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    Vec2 getStartLocationInView() const { return startView_; }
    // World (design) coordinates: origin bottom-left, y up.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 view_, previousView_, startView_;
};

// Passed to touch handlers for form's sake; handlers are called with null when
// the game forwards a touch itself.
class Event {};

// A node that takes touches one at a time through the dispatcher.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // True claims the touch: its moved, ended and cancelled go to this delegate
    // alone and, when swallowing, no later listener sees its began.
    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}
};

}  // namespace stage
