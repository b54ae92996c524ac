// The engine's native start-up on the phone: the native methods of the Java
// class com.zq.runner.StageNative, which the activity calls on its GL thread
// (the game thread):
//   static native void nativeInit(Activity activity);         once, at start
//   static native void nativeSurfaceCreated(int width, int height);
//   static native void nativeDrawFrame(float seconds);         every frame
//   static native void nativeOnPause();                        activity paused
//   static native void nativeOnResume();                       activity resumed
//   static native void nativeTouch(int phase, int id, float x, float y);
// Surface sizes and touches are in screen pixels with the origin top-left.

#include <jni.h>

#include <memory>

#include "GameEntry.h"
#include "stage/core/Application.h"
#include "stage/core/Director.h"
#include "stage/core/TouchDispatcher.h"
#include "stage/loop/GameLoop.h"

namespace {

bool launched = false;

enum TouchPhase : jint { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };

// Screen pixels (origin top-left) to design points (origin bottom-left).
stage::Vec2 toDesignPoint(float x, float y) {
    const stage::View* view = stage::Director::get().getView();
    if (view == nullptr) return {x, y};
    const stage::Vec2 scale = view->getScale();
    const stage::Rect frame = view->getFrame();
    if (scale.x == 0 || scale.y == 0) return {x, y};
    return {(x - frame.origin.x) / scale.x, (frame.size.height - (y - frame.origin.y)) / scale.y};
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeInit(JNIEnv* env, jclass /*type*/,
                                                                 jobject activity) {
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    nativeAppInit(env, activity);
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeSurfaceCreated(JNIEnv* /*env*/, jclass /*type*/,
                                                                           jint width, jint height) {
    stage::Application* app = stage::Application::getInstance();
    if (app == nullptr) return;
    if (launched) {
        // A surface made again (the GL context was lost): only its size may differ.
        app->applicationScreenSizeChanged(width, height);
        return;
    }
    auto& director = stage::Director::get();
    if (director.getView() == nullptr) {
        const stage::Rect frame(0, 0, static_cast<float>(width), static_cast<float>(height));
        director.setView(std::make_unique<stage::View>("surface", frame, 1.0f));
    }
    launched = true;
    app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeDrawFrame(JNIEnv* /*env*/, jclass /*type*/,
                                                                      jfloat seconds) {
    if (!launched) return;
    stage::GameLoop::step(seconds, stage::LoaderHandOff::AsReady);
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeOnPause(JNIEnv* /*env*/, jclass /*type*/) {
    stage::Application* app = stage::Application::getInstance();
    if (launched && app != nullptr) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeOnResume(JNIEnv* /*env*/, jclass /*type*/) {
    stage::Application* app = stage::Application::getInstance();
    if (launched && app != nullptr) app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeTouch(JNIEnv* /*env*/, jclass /*type*/,
                                                                  jint phase, jint id, jfloat x, jfloat y) {
    if (!launched) return;
    auto& touches = stage::Director::get().getTouchDispatcher();
    const stage::Vec2 point = toDesignPoint(x, y);
    switch (phase) {
        case kTouchBegan:
            touches.touchBegan(id, point);
            break;
        case kTouchMoved:
            touches.touchMoved(id, point);
            break;
        case kTouchEnded:
            touches.touchEnded(id, point);
            break;
        case kTouchCancelled:
            touches.touchCancelled(id, point);
            break;
        default:
            break;
    }
}

}  // extern "C"
