#include "stage/java/JavaResultChannel.h"

#include <utility>

#include "stage/base/GameThreadQueue.h"

namespace stage {
namespace {

JavaResultChannel::Handler& handlerSlot() {
    static auto* handler = new JavaResultChannel::Handler();  // a late answer at exit finds it alive
    return *handler;
}

}  // namespace

void JavaResultChannel::setHandler(Handler handler) {
    handlerSlot() = std::move(handler);
}

void JavaResultChannel::deliver(int result) {
    // The handler is read on the game thread, at the drain, so a handler set
    // between the answer and the next frame still gets it.
    GameThreadQueue::get().post([result] {
        const Handler handler = handlerSlot();
        if (handler) handler(result);
    });
}

}  // namespace stage
