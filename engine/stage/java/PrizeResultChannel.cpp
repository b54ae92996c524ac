#include "stage/java/PrizeResultChannel.h"

#include <utility>

#include "stage/base/GameThreadQueue.h"

namespace stage {
namespace {

PrizeResultChannel::Handler& handlerSlot() {
    static auto* handler = new PrizeResultChannel::Handler();  // a late answer at exit finds it alive
    return *handler;
}

}  // namespace

void PrizeResultChannel::setHandler(Handler handler) {
    handlerSlot() = std::move(handler);
}

void PrizeResultChannel::deliver(int result) {
    // The handler is read on the game thread, at the drain, so a handler set
    // between the answer and the next frame still gets it.
    GameThreadQueue::get().post([result] {
        const Handler handler = handlerSlot();
        if (handler) handler(result);
    });
}

}  // namespace stage

#if defined(RUNNER_HAVE_JNI)
extern "C" JNIEXPORT __attribute__((weak)) void JNICALL
Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult(JNIEnv* /*env*/, jclass /*type*/, jint result) {
    stage::PrizeResultChannel::deliver(static_cast<int>(result));
}
#endif
