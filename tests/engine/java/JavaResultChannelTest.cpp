/*
 * Results delivered on any thread wait in the game thread's queue, and the handler runs when that
 * queue is drained. The tests pin the order of arrival, the thread the handler runs on, and that
 * the handler is looked up at the drain rather than at delivery.
 */
#include "stage/java/JavaResultChannel.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "stage/base/GameThreadQueue.h"
#include "support/FreshServices.h"

namespace stage {
namespace {

using JavaResultChannelTest = testing::FreshServices;

TEST_F(JavaResultChannelTest, aResultFromAnyThreadIsHandledAtTheGameThreadsNextDrain) {
    std::vector<int> results;
    std::vector<std::thread::id> threads;
    JavaResultChannel::setHandler([&](int result) {
        results.push_back(result);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread platform([] {
        JavaResultChannel::deliver(1);
        JavaResultChannel::deliver(2);
    });
    // Joining first means both results are already queued, so the empty list shows they are
    // waiting for the drain and not merely late.
    platform.join();
    EXPECT_TRUE(results.empty());

    GameThreadQueue::get().drain();
    EXPECT_EQ(results, (std::vector<int>{1, 2}));
    EXPECT_EQ(threads,
              (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

TEST_F(JavaResultChannelTest, theHandlerIsTheOneSetWhenTheResultComesDue) {
    JavaResultChannel::deliver(3);
    std::vector<int> results;
    JavaResultChannel::setHandler([&](int result) { results.push_back(result); });
    GameThreadQueue::get().drain();
    EXPECT_EQ(results, std::vector<int>{3});
}

TEST_F(JavaResultChannelTest, withoutAHandlerTheResultIsDropped) {
    JavaResultChannel::deliver(1);
    GameThreadQueue::get().drain();
    std::vector<int> results;
    JavaResultChannel::setHandler([&](int result) { results.push_back(result); });
    // The first drain used up the result, so a handler set afterwards finds nothing to receive.
    GameThreadQueue::get().drain();
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace stage
