/*
 * Runs the engine one frame at a time and owns the running and pending scenes. A scene request
 * only fills `next_` with a retained pointer; the next `step` swaps it in, taking the old scene
 * through its exit calls before the new one enters. Ending the game and resetting go through the
 * same `shutdownScene`. References to scenes that have run go back through the autorelease pool,
 * so a scene can leave without being destroyed under its own handlers.
 */
#include "stage/core/Director.h"

#include <algorithm>

#include "stage/base/GameThreadQueue.h"
#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/core/ActionManager.h"
#include "stage/core/Scene.h"
#include "stage/core/Scheduler.h"
#include "stage/core/TouchDispatcher.h"

namespace stage {
namespace {

constexpr double kDefaultAnimationInterval = 1.0 / 60;

// Objects destroyed by a drain may autorelease others; a reset keeps draining
// until nothing is left (bounded, in case a destructor keeps pooling).
void drainCompletely() {
    for (int round = 0; round < 64 && AutoreleasePool::shared().size() > 0; ++round)
        AutoreleasePool::shared().drain();
}

}  // namespace

// --- View ---------------------------------------------------------------------------

View::View(std::string name, Rect frame, float zoom) : name_(std::move(name)), frame_(frame), zoom_(zoom) {}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
}

Vec2 View::getScale() const {
    // Until both design sides are positive, one design point is one pixel; this also keeps zero
    // out of the divisions.
    if (design_.width <= 0 || design_.height <= 0) return {1, 1};
    float sx = frame_.size.width / design_.width;
    float sy = frame_.size.height / design_.height;
    // A 1280x720 frame over a 960x640 design gives sx 1.33 and sy 1.125. NoBorder takes 1.33 and
    // fills the frame, cutting off some height; ShowAll takes 1.125 and leaves bars at the sides.
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            return {sx, sy};
        case ResolutionPolicy::NoBorder:
            return {std::max(sx, sy), std::max(sx, sy)};
        case ResolutionPolicy::ShowAll:
            return {std::min(sx, sy), std::min(sx, sy)};
    }
    return {sx, sy};
}

// --- Director -------------------------------------------------------------------------

Director& Director::get() {
    return LazySingleton<Director>::get();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()) {}

// Defaulted here, where the service types are complete, because `unique_ptr` needs that to delete
// them.
Director::~Director() = default;

void Director::reset() {
    Director& d = get();
    // The scene leaves first, while its handlers can still use the services. The services are
    // emptied next, and the drain then destroys what was pooled.
    d.shutdownScene();
    if (d.next_ != nullptr) std::exchange(d.next_, nullptr)->release();
    d.touches_->clear();
    d.actions_->clear();
    d.scheduler_->clear();
    GameThreadQueue::get().clear();
    drainCompletely();
    d.scheduler_->setTimeScale(1.0f);
    d.view_.reset();
    d.animationInterval_ = kDefaultAnimationInterval;
    d.displayStats_ = false;
    d.animating_ = true;
    d.endRequested_ = false;
    d.ended_ = false;
    d.frames_ = 0;
}

void Director::setView(std::unique_ptr<View> view) {
    view_ = std::move(view);
}

Size Director::getWinSize() const {
    if (view_ == nullptr) return {};
    const Size design = view_->getDesignResolutionSize();
    if (design.width > 0 && design.height > 0) return design;
    return view_->getFrame().size;
}

void Director::runWithScene(Scene* scene) {
    if (running_ != nullptr && next_ == nullptr)
        STAGE_LOG_WARN("Director", "runWithScene while a scene runs: replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        STAGE_LOG_WARN("Director", "replaceScene with a null scene ignored");
        return;
    }
    // Asking again for the pending scene must not take a second reference.
    if (scene == next_) return;
    scene->retain();
    // The earlier request loses; it may still be on the caller's stack, so it dies at the drain.
    if (next_ != nullptr) next_->autorelease();
    next_ = scene;
}

void Director::swapScenes() {
    if (next_ == nullptr) return;
    // Emptied before any handler runs, so a `replaceScene` made while scenes leave or enter
    // becomes a new request for the next frame.
    Scene* incoming = std::exchange(next_, nullptr);
    // Replacing the running scene with itself only gives back the extra reference; it gets no exit
    // or enter calls.
    if (incoming == running_) {
        incoming->release();
        return;
    }
    shutdownScene();
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::shutdownScene() {
    if (running_ == nullptr) return;
    Scene* leaving = running_;
    RefPtr<Scene> keepAlive(leaving);
    leaving->onExitTransitionDidStart();
    leaving->onExit();
    leaving->cleanup();
    // Cleared only now: leave handlers still see the scene they are leaving as the running one.
    running_ = nullptr;
    // Gives back the reference taken in `replaceScene`.
    leaving->autorelease();
}

void Director::step(float realDt) {
    if (ended_ || !animating_) return;
    // Queued work comes before the end check and the swap, so an `end` or a scene it asks for
    // takes effect in this same frame.
    GameThreadQueue::get().drain();
    if (endRequested_) {
        if (next_ != nullptr) std::exchange(next_, nullptr)->autorelease();
        shutdownScene();
        ended_ = true;
        drainCompletely();
        return;
    }
    swapScenes();

    // At a time scale of 0.5, a frame of 0.016 s gives actions and timers 0.008 s.
    float gameDt = realDt * scheduler_->getTimeScale();
    scheduler_->beginFrame();
    actions_->update(gameDt);
    scheduler_->updatePhase(gameDt);
    AutoreleasePool::shared().drain();
    ++frames_;
}

}  // namespace stage
