#pragma once
// Test fixture: every service fresh (FreshServices), a headless director with an
// 800×480 design view and time scale 1, frames stepped by hand, touches fed to
// the dispatcher in world coordinates, and every log line captured instead of printed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/core/Scheduler.h"
#include "stage/core/TouchDispatcher.h"
#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage::testing {

class HeadlessEngine : public FreshServices {
protected:
    static constexpr float kFrame = 1.0f / 70;

    void SetUp() override {
        FreshServices::SetUp();
        auto view = std::make_unique<View>("test", Rect(0, 0, 800, 480), 1.0f);
        view->setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
        director().setView(std::move(view));
        director().getScheduler().setTimeScale(1.0f);
    }

    static Director& director() { return Director::get(); }

    static void stepFrames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            director().step(dt);
    }

    // Runs the scene and steps one frame of 0 s, so it has entered when this returns.
    static void runScene(Scene* scene) {
        director().runWithScene(scene);
        director().step(0);
    }

    // World (design) coordinates, origin bottom-left.
    static void touchBegan(int id, float x, float y) {
        director().getTouchDispatcher().touchBegan(id, Vec2(x, y));
    }
    static void touchMoved(int id, float x, float y) {
        director().getTouchDispatcher().touchMoved(id, Vec2(x, y));
    }
    static void touchEnded(int id, float x, float y) {
        director().getTouchDispatcher().touchEnded(id, Vec2(x, y));
    }
    static void tap(int id, float x, float y) {
        touchBegan(id, x, y);
        touchEnded(id, x, y);
    }

    const std::vector<LogLine>& logLines() const { return log_.lines(); }
    void clearLog() { log_.clear(); }
    // True when a captured line's text contains `fragment`.
    bool logged(const std::string& fragment) const { return log_.anyContains(fragment); }

private:
    // From the fixture's making to its end, so the resets' own lines are caught too.
    LogCapture log_;
};

// A headless engine with an empty scene already running.
class SceneTest : public HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
    }

    Scene* scene = nullptr;
};

}  // namespace stage::testing
