#pragma once
// The director: one running scene, the frame loop's step, and the engine's
// shared services (scheduler, action runner, touch dispatcher).
//
// `step(dt)` runs one frame: a pending scene swap first (the old scene leaves and
// is cleaned up and released, the new one gets `onEnter` then
// `onEnterTransitionDidFinish`), then actions, per-frame updates, timers, and the
// autorelease drain. Nothing in the engine reads the wall clock; the host owns
// the loop and passes the frame time.

#include <cstdint>
#include <memory>
#include <string>

#include "stage/base/Geometry.h"

namespace stage {

template <class T>
class LazySingleton;

class ActionManager;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

// The drawing surface as the game configures it: a name, a frame in screen
// pixels, and the design resolution the game lays itself out in.
class View {
public:
    View(std::string name, Rect frame, float zoom);
    const std::string& getName() const { return name_; }
    Rect getFrame() const { return frame_; }
    float getZoom() const { return zoom_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Scale from design points to frame pixels on each axis.
    Vec2 getScale() const;

private:
    std::string name_;
    Rect frame_;
    float zoom_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

class Director {
    // The one instance is made by the form.
    friend class LazySingleton<Director>;

public:
    static Director& get();
    // Tears everything down and starts afresh (tests, and the host after `end`).
    static void reset();

    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // The design size the game set on its view (the view's frame until it sets
    // one); zero while there is no view. The engine has no size of its own.
    Size getWinSize() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // The first scene; shown from the next frame.
    void runWithScene(Scene* scene);
    // Swaps at the start of the next frame, without a transition. When asked twice
    // before the swap, the later scene wins and the earlier is released unentered.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }

    // Stops and restarts the frame loop (going to and coming back from the
    // background): while stopped, `step` does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Ends the game: at the next frame the running scene leaves and is cleaned up
    // (its leave handlers run once), then the loop stops for good.
    void end() { endRequested_ = true; }
    bool isEnded() const { return ended_; }

    // One frame of `realDt` seconds (scaled by the scheduler's time scale).
    void step(float realDt);
    std::uint64_t getTotalFrames() const { return frames_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    TouchDispatcher& getTouchDispatcher() { return *touches_; }

    ~Director();

private:
    Director();
    void swapScenes();
    void shutdownScene();

    std::unique_ptr<View> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    std::uint64_t frames_ = 0;
};

}  // namespace stage
