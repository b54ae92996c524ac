#pragma once
// The loader thread behind the asynchronous armature requests: it reads and
// parses export files one after another in request order and hands each outcome
// to a delivery function, on its own thread. That function must only pass the
// outcome on (to the game thread's queue); nothing else of the engine is touched here.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "stage/skeletal/ArmatureExportReader.h"

namespace stage {

class ArmatureFileLoader {
public:
    struct Job {
        std::uint64_t request = 0;
        std::string path;
        // False when the game thread already knows the answer (a missing file, an
        // export loaded before): the job then only keeps its place in the order.
        bool read = true;
    };
    struct Outcome {
        std::uint64_t request = 0;
        bool wasRead = false;
        ArmatureExportReader::Result parsed;
    };
    using Delivery = std::function<void(std::shared_ptr<Outcome>)>;

    explicit ArmatureFileLoader(Delivery delivery);
    // Stops the thread and joins it; jobs not started yet are dropped.
    ~ArmatureFileLoader();
    ArmatureFileLoader(const ArmatureFileLoader&) = delete;
    ArmatureFileLoader& operator=(const ArmatureFileLoader&) = delete;

    void enqueue(Job job);
    // Blocks until every job enqueued so far has been delivered.
    void waitUntilIdle();

private:
    void run();
    static std::shared_ptr<Outcome> process(const Job& job);

    Delivery delivery_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    // Last, so that it starts once everything it uses exists.
    std::thread thread_;
};

}  // namespace stage
