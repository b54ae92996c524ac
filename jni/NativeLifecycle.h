#pragma once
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

namespace stage::native {

// The `phase` of nativeTouch, as the activity sends it.
enum TouchPhase : jint { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };

// Forgets that the entry ran and the game launched, as a new process would
// (tests; on the phone the process ends instead).
void resetLifecycle();

}  // namespace stage::native

extern "C" {

JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeInit(JNIEnv* env, jclass type, jobject activity);
JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeSurfaceCreated(JNIEnv* env, jclass type,
                                                                           jint width, jint height);
JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeDrawFrame(JNIEnv* env, jclass type,
                                                                      jfloat seconds);
JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeOnPause(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeOnResume(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_zq_runner_StageNative_nativeTouch(JNIEnv* env, jclass type, jint phase,
                                                                  jint id, jfloat x, jfloat y);

}  // extern "C"
