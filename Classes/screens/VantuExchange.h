#pragma once
// The native half of the prize platform's code redemption. The platform answers
// through the exported callback below, on whatever thread it likes; the callback
// queues the answer, and the game thread receives it at its next frame.

#if defined(RUNNER_HAVE_JNI)
#include <jni.h>

// The native half of VantuPrizeInterface.onResult(int); the phone's Java side
// finds it by its exported name, the desktop host binds it to its stand-in.
extern "C" JNIEXPORT void JNICALL Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult(JNIEnv* env,
                                                                                            jclass type,
                                                                                            jint result);
#endif
