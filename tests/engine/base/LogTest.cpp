// The log's sink and the queue that hands work to the game thread.

#include "stage/base/Log.h"

#include <gtest/gtest.h>

#include <thread>

#include "stage/base/GameThreadQueue.h"

namespace stage {
namespace {

// Checks where a formatted log line ends up and when work queued for the game thread runs. The
// sink and the queue are both process-wide, so the tests put them into a known state first or
// restore them afterwards. Queued tasks do nothing until a drain, which runs them on the thread
// that calls it.
TEST(LogTest, SinkReceivesFormattedLinesAndReplacingReturnsThePrevious) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](LogLevel level, const std::string& tag, const std::string& text) {
        lines.push_back(std::to_string(static_cast<int>(level)) + " " + tag + " " + text);
    });
    STAGE_LOG_WARN("Store", "bad value %d in %s", 7, "kxvirizar3");
    // The sink captures a local vector by reference, so it has to be out of place before this test
    // returns.
    LogSink mine = setLogSink(previous);
    ASSERT_TRUE(mine);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 Store bad value 7 in kxvirizar3"}));
}

TEST(LogTest, DefaultSinkWritesLevelTagAndTextToStderr) {
    setLogSink(nullptr);
    ::testing::internal::CaptureStderr();
    STAGE_LOG_ERROR("Files", "missing %s", "a.plist");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] Files: missing a.plist\n");
}

TEST(GameThreadQueueTest, PostsFromOtherThreadsRunInOrderAtTheDrain) {
    GameThreadQueue& queue = GameThreadQueue::get();
    queue.clear();
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.post([&order, i] { order.push_back(i); });
    });
    // Joining first puts the three posts ahead of the next one and shows that posting alone runs
    // nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    // A task posted while draining waits for the next drain.
    queue.post([&] { queue.post([&] { order.push_back(99); }); });
    queue.drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    queue.drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 99}));
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace stage
