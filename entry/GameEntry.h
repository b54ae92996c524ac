#pragma once
// The seam between the two doors (jni/ on the phone, host/ on the desktop) and the
// game: the game provides the function that creates its one application object
// (which registers itself with the engine), and the phone's entry provides
// nativeAppInit. It has a folder of its own so that each door sees this seam and
// not the game's headers, and the engine sees neither.

#if defined(RUNNER_HAVE_JNI) || defined(__ANDROID__)
#include <jni.h>
#endif

namespace stage {
class Application;
}

// Defined by the game. Called once, by the native entry, before any lifecycle callback.
stage::Application* createGameApplication();

#if defined(RUNNER_HAVE_JNI) || defined(__ANDROID__)
// The native entry (jni/main.cpp): logs its own name and creates the game's
// application. The engine's start-up calls it once with the Java activity.
void nativeAppInit(JNIEnv* env, jobject activity);
#endif
