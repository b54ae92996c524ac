/*
 * Keeps a finger's start, previous and current points in view coordinates and flips y against the
 * window height only when a world point is asked for.
 */
#include "stage/core/Touch.h"

#include "stage/core/Director.h"

namespace stage {
namespace {

Vec2 viewToWorld(Vec2 view) {
    return {view.x, Director::get().getWinSize().height - view.y};
}

}  // namespace

Touch* Touch::create() {
    return createObject<Touch>();
}

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    id_ = id;
    Vec2 location(viewX, viewY);
    // The first call makes all three points equal, so the first delta is zero.
    if (!started_) {
        started_ = true;
        startView_ = location;
        previousView_ = location;
    } else {
        previousView_ = view_;
    }
    view_ = location;
}

Vec2 Touch::getLocation() const {
    return viewToWorld(view_);
}
Vec2 Touch::getPreviousLocation() const {
    return viewToWorld(previousView_);
}
Vec2 Touch::getStartLocation() const {
    return viewToWorld(startView_);
}

}  // namespace stage
