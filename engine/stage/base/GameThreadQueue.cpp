/*
 * Holds closures under one mutex until a drain runs them in posting order.
 */
#include "stage/base/GameThreadQueue.h"

#include "stage/base/LazySingleton.h"

namespace stage {

GameThreadQueue& GameThreadQueue::get() {
    return LazySingleton<GameThreadQueue>::get();
}

void GameThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void GameThreadQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap empties the queue and lets the lock go before a task runs, so a task may call
        // `post` without deadlocking on the non-recursive mutex.
        running.swap(tasks_);
    }
    for (auto& task : running)
        task();
}

void GameThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

bool GameThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

}  // namespace stage
