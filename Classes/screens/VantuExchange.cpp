/*
 * Passes the platform's result code on unchanged and touches no game state itself, since the
 * calling thread may not be the game's.
 */
#include "screens/VantuExchange.h"

#include "stage/java/JavaResultChannel.h"

#if defined(RUNNER_HAVE_JNI)
extern "C" JNIEXPORT void JNICALL Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult(JNIEnv* /*env*/,
                                                                                            jclass /*type*/,
                                                                                            jint result) {
    stage::JavaResultChannel::deliver(static_cast<int>(result));
}
#endif
