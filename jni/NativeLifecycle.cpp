/*
 * Drives the engine from the Java activity's calls, gated by two process-wide flags. nativeInit
 * runs the game's entry once; the first surface call that finds an application makes a view if
 * there is none and launches the game. Until that launch, frames, pauses, resumes and touches are
 * dropped. Afterwards a frame call steps the game loop, and touches are converted to design points
 * before they reach the dispatcher.
 */
#include "NativeLifecycle.h"

#include <memory>

#include "GameEntry.h"
#include "stage/core/Application.h"
#include "stage/core/Director.h"
#include "stage/core/TouchDispatcher.h"
#include "stage/loop/GameLoop.h"

namespace {

// What the process has been through; neither goes back to false while it lives.
struct Lifecycle {
    bool entered = false;   // nativeInit ran the game's entry
    bool launched = false;  // the first surface launched the game
};
Lifecycle lifecycle;

// Screen pixels (origin top-left) to design points (origin bottom-left).
stage::Vec2 toDesignPoint(float x, float y) {
    const stage::View* view = stage::Director::get().getView();
    if (view == nullptr) return {x, y};
    const stage::Vec2 scale = view->getScale();
    const stage::Rect frame = view->getFrame();
    // A zero scale cannot be divided by, so the point passes through unconverted, with y still
    // counted from the top.
    if (scale.x == 0 || scale.y == 0) return {x, y};
    // With scale 2 and a frame at (0, 0) that is 1440 high, a touch at (200, 400) becomes x = 200
    // / 2 = 100 and y = (1440 - 400) / 2 = 520.
    return {(x - frame.origin.x) / scale.x, (frame.size.height - (y - frame.origin.y)) / scale.y};
}

}  // namespace

namespace stage::native {

void resetLifecycle() {
    // Resets the two flags alone; the application and the director's view stay, so the next
    // surface call keeps that view.
    lifecycle = Lifecycle{};
}

}  // namespace stage::native

extern "C" {

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeInit(JNIEnv* env, jclass /*type*/,
                                                                 jobject activity) {
    if (lifecycle.entered) return;
    // Set before the entry runs, so that a second call in the same process, as from a recreated
    // activity, does not create another application.
    lifecycle.entered = true;
    nativeAppInit(env, activity);
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeSurfaceCreated(JNIEnv* /*env*/, jclass /*type*/,
                                                                           jint width, jint height) {
    stage::Application* app = stage::Application::getInstance();
    // Returning before the flag is set leaves a later surface call free to launch.
    if (app == nullptr) return;
    if (lifecycle.launched) {
        // A surface made again (the GL context was lost): only its size may differ.
        app->applicationScreenSizeChanged(width, height);
        return;
    }
    auto& director = stage::Director::get();
    if (director.getView() == nullptr) {
        const stage::Rect frame(0, 0, static_cast<float>(width), static_cast<float>(height));
        // The new view covers the whole surface at scale 1; a view set earlier is kept as it is.
        director.setView(std::make_unique<stage::View>("surface", frame, 1.0f));
    }
    lifecycle.launched = true;
    app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeDrawFrame(JNIEnv* /*env*/, jclass /*type*/,
                                                                      jfloat seconds) {
    if (!lifecycle.launched) return;
    stage::GameLoop::step(seconds, stage::LoaderHandOff::AsReady);
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeOnPause(JNIEnv* /*env*/, jclass /*type*/) {
    stage::Application* app = stage::Application::getInstance();
    // A pause that comes before the first surface is dropped, since the application has not been
    // launched yet.
    if (lifecycle.launched && app != nullptr) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeOnResume(JNIEnv* /*env*/, jclass /*type*/) {
    stage::Application* app = stage::Application::getInstance();
    if (lifecycle.launched && app != nullptr) app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeTouch(JNIEnv* /*env*/, jclass /*type*/,
                                                                  jint phase, jint id, jfloat x, jfloat y) {
    if (!lifecycle.launched) return;
    auto& touches = stage::Director::get().getTouchDispatcher();
    const stage::Vec2 point = toDesignPoint(x, y);
    switch (phase) {
        case stage::native::kTouchBegan:
            touches.touchBegan(id, point);
            break;
        case stage::native::kTouchMoved:
            touches.touchMoved(id, point);
            break;
        case stage::native::kTouchEnded:
            touches.touchEnded(id, point);
            break;
        case stage::native::kTouchCancelled:
            touches.touchCancelled(id, point);
            break;
        default:
            break;
    }
}

}  // extern "C"
