/*
 * Prize results may be delivered from any thread and are queued until the game thread drains. They
 * then reach, in order of delivery, whichever handler is set at that moment, or are dropped when
 * there is none.
 */
#include "stage/java/PrizeResultChannel.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "stage/base/GameThreadQueue.h"
#include "support/FreshServices.h"

namespace stage {
namespace {

using PrizeResultChannelTest = testing::FreshServices;

// The recorded thread ids show that the handler runs on the draining thread, not on the one that
// delivered.
TEST_F(PrizeResultChannelTest, aResultFromAnyThreadIsHandledAtTheGameThreadsNextDrain) {
    std::vector<int> results;
    std::vector<std::thread::id> threads;
    PrizeResultChannel::setHandler([&](int result) {
        results.push_back(result);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread platform([] {
        PrizeResultChannel::deliver(1);
        PrizeResultChannel::deliver(2);
    });
    // The join puts both deliveries before the check, so an empty list proves they are held back.
    platform.join();
    EXPECT_TRUE(results.empty());

    GameThreadQueue::get().drain();
    EXPECT_EQ(results, (std::vector<int>{1, 2}));
    EXPECT_EQ(threads,
              (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

TEST_F(PrizeResultChannelTest, theHandlerIsTheOneSetWhenTheResultComesDue) {
    PrizeResultChannel::deliver(3);
    std::vector<int> results;
    PrizeResultChannel::setHandler([&](int result) { results.push_back(result); });
    GameThreadQueue::get().drain();
    EXPECT_EQ(results, std::vector<int>{3});
}

TEST_F(PrizeResultChannelTest, withoutAHandlerTheResultIsDropped) {
    PrizeResultChannel::deliver(1);
    GameThreadQueue::get().drain();
    std::vector<int> results;
    PrizeResultChannel::setHandler([&](int result) { results.push_back(result); });
    // Draining again would expose a result kept for a later handler; the first drain has already
    // discarded it.
    GameThreadQueue::get().drain();
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace stage
