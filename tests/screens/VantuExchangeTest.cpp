// The prize platform's answer, as the game's exported callback receives it: it
// reaches the game thread at its next drain, not inside the callback.

#include "screens/VantuExchange.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "stage/base/GameThreadQueue.h"
#include "stage/java/JavaResultChannel.h"

#if defined(RUNNER_HAVE_JNI)

namespace {

using stage::GameThreadQueue;
using stage::JavaResultChannel;

class VantuExchangeTest : public ::testing::Test {
public:
    // The queue is shared through get(), so work left by an earlier test would otherwise run in
    // this one's drain.
    void SetUp() override { GameThreadQueue::get().clear(); }
    void TearDown() override {
        // The handler holds references to the test body's vectors, which no longer exist here, so
        // it must not outlive the test.
        JavaResultChannel::setHandler(nullptr);
        GameThreadQueue::get().clear();
    }
};

TEST_F(VantuExchangeTest, thePlatformsAnswerWaitsForTheGameThreadsNextDrain) {
    std::vector<int> results;
    std::vector<std::thread::id> threads;
    JavaResultChannel::setHandler([&](int result) {
        results.push_back(result);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread platform(
        [] { Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult(nullptr, nullptr, 1); });
    // Joining before the second call fixes the order: 1 is queued before 0, which the {1, 0} below
    // relies on.
    platform.join();
    Java_com_vantu_prizeplatform_VantuPrizeInterface_onResult(nullptr, nullptr, 0);
    EXPECT_TRUE(results.empty());

    GameThreadQueue::get().drain();
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    // Even the answer sent from the other thread is handled on the thread that drains.
    EXPECT_EQ(threads,
              (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

}  // namespace

#endif  // RUNNER_HAVE_JNI
