#pragma once
// An integer answer from the Java side on its way to the game thread. Java may
// call back on any thread, so the native callback that receives the answer only
// queues it here; the game thread hands it to the handler when it next drains its
// queue (at the start of a frame).

#include <functional>

namespace stage {

class JavaResultChannel {
public:
    using Handler = std::function<void(int result)>;

    // Game thread. Whoever holds the handler when a queued result comes due gets
    // it; with none the result is dropped.
    static void setHandler(Handler handler);
    // Any thread.
    static void deliver(int result);
};

}  // namespace stage
