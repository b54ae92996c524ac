/*
 * Runs jobs on one worker thread and passes each outcome to delivery_. The mutex guards the queue
 * and the busy_ and stopping_ flags; it is released while a file is read and delivered, so enqueue
 * does not wait for either. wake_ signals new work or stopping, idle_ an empty queue or stopping.
 */
#include "stage/skeletal/ArmatureFileLoader.h"

#include "stage/platform/FileUtils.h"

namespace stage {

ArmatureFileLoader::ArmatureFileLoader(Delivery delivery)
    : delivery_(std::move(delivery)), thread_([this] { run(); }) {}

ArmatureFileLoader::~ArmatureFileLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A job already taken from the queue is finished and delivered before the join returns.
    if (thread_.joinable()) thread_.join();
}

void ArmatureFileLoader::enqueue(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ArmatureFileLoader::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void ArmatureFileLoader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so waitUntilIdle cannot mistake a job still in
        // progress for an idle loader.
        busy_ = true;
        lock.unlock();
        delivery_(process(job));
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

std::shared_ptr<ArmatureFileLoader::Outcome> ArmatureFileLoader::process(const Job& job) {
    auto outcome = std::make_shared<Outcome>();
    outcome->request = job.request;
    // An unread job still yields an outcome, so answers keep the request order.
    if (!job.read) return outcome;
    outcome->wasRead = true;
    // The game thread checked that the file exists, so the read only fails if it vanished since.
    const std::string text = FileUtils::get().getStringFromFile(job.path);
    if (text.empty()) {
        outcome->parsed.error = "it is empty or cannot be read";
        return outcome;
    }
    outcome->parsed = ArmatureExportReader::read(text, job.path);
    return outcome;
}

}  // namespace stage
