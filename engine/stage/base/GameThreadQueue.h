#pragma once
// Work handed to the game thread from elsewhere (the Java side's answers, the
// completion of asynchronous loads). Any thread may post; the director drains
// the queue on the game thread at the start of every frame, in posting order.

#include <functional>
#include <mutex>
#include <vector>

namespace stage {

template <class T>
class LazySingleton;

class GameThreadQueue {
    // The one instance is made by the form.
    friend class LazySingleton<GameThreadQueue>;

public:
    static GameThreadQueue& get();

    void post(std::function<void()> task);
    // Runs what was posted before the call; tasks posted while draining wait for the next drain.
    void drain();
    // Drops every pending task (engine reset).
    void clear();
    bool empty() const;

private:
    GameThreadQueue() = default;

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace stage
