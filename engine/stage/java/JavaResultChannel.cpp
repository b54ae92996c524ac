#include "stage/java/JavaResultChannel.h"

#include <utility>

#include "stage/base/GameThreadQueue.h"
#include "stage/base/LazySingleton.h"

namespace stage {
namespace {

// A type of its own, so that no other service of the same function type shares it.
struct HandlerSlot {
    JavaResultChannel::Handler handler;
};

// Never destroyed: a late answer at exit finds it alive.
JavaResultChannel::Handler& handlerSlot() {
    return LazySingleton<HandlerSlot>::get().handler;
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
