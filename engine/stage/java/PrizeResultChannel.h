#pragma once
// The prize platform's answer on its way to the game. The platform may answer on
// any thread, so its native callback only queues the integer; the game thread
// hands it to the handler when it next drains its queue (at the start of a frame).

#include <functional>

#if defined(RUNNER_HAVE_JNI)
#include <jni.h>
#endif

namespace stage {

class PrizeResultChannel {
public:
    using Handler = std::function<void(int result)>;

    // Game thread. Whoever holds the handler when a queued result comes due gets
    // it; with none the result is dropped.
    static void setHandler(Handler handler);
    // Any thread.
    static void deliver(int result);
};

}  // namespace stage

#if defined(RUNNER_HAVE_JNI)
// The native half of VantuPrizeInterface.onResult(int). The engine's definition
// is weak: the game may export its own, which then takes its place.
extern "C" JNIEXPORT void JNICALL Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult(JNIEnv* env,
                                                                                            jclass type,
                                                                                            jint result);
#endif
