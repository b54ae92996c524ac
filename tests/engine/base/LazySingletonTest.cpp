// The one form of a process-wide service: made on first use, once, and destroyed
// only when its service list says so.

#include "stage/base/LazySingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace stage {
namespace {

struct Plain {
    Plain() { ++made; }
    ~Plain() { ++destroyed; }
    static inline int made = 0;
    static inline int destroyed = 0;
    int value = 0;
};

// Two-phase like the game's services: init runs once, after the object is reachable.
struct TwoPhase {
    void init() {
        ++inits;
        sawItself = LazySingleton<TwoPhase>::peek() == this;
    }
    static inline int inits = 0;
    bool sawItself = false;
};

struct Counted : Ref {
    ~Counted() override { ++destroyed; }
    static inline int destroyed = 0;
};

struct Raced {
    Raced() { ++made; }
    static inline std::atomic<int> made = 0;
};

TEST(LazySingletonTest, MakesOnFirstUseKeepsTheInstanceAndMakesAFreshOneAfterDestroy) {
    LazySingleton<Plain>::destroy();
    Plain::made = Plain::destroyed = 0;
    EXPECT_EQ(LazySingleton<Plain>::peek(), nullptr);

    Plain& first = LazySingleton<Plain>::get();
    first.value = 7;
    EXPECT_EQ(&LazySingleton<Plain>::get(), &first);
    EXPECT_EQ(Plain::made, 1);

    LazySingleton<Plain>::destroy();
    LazySingleton<Plain>::destroy();  // nothing left: no effect
    EXPECT_EQ(Plain::destroyed, 1);
    EXPECT_EQ(LazySingleton<Plain>::get().value, 0);
    EXPECT_EQ(Plain::made, 2);
    LazySingleton<Plain>::destroy();
}

TEST(LazySingletonTest, InitRunsOnceWithTheServiceAlreadyReachable) {
    LazySingleton<TwoPhase>::destroy();
    TwoPhase::inits = 0;
    LazySingleton<TwoPhase>::get();
    LazySingleton<TwoPhase>::get();
    EXPECT_EQ(TwoPhase::inits, 1);
    EXPECT_TRUE(LazySingleton<TwoPhase>::get().sawItself);
    LazySingleton<TwoPhase>::destroy();
}

TEST(LazySingletonTest, ARefIsReleasedSoAHolderThatRetainedItKeepsIt) {
    Counted::destroyed = 0;
    Counted& service = LazySingleton<Counted>::get();
    service.retain();
    LazySingleton<Counted>::destroy();
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_NE(&LazySingleton<Counted>::get(), &service);
    service.release();
    EXPECT_EQ(Counted::destroyed, 1);
    LazySingleton<Counted>::destroy();
    EXPECT_EQ(Counted::destroyed, 2);
}

// Java and loader threads may be the first to reach a service: one instance still.
TEST(LazySingletonTest, ThreadsRacingToTheFirstUseShareOneInstance) {
    LazySingleton<Raced>::destroy();
    Raced::made = 0;
    std::vector<std::thread> threads;
    std::vector<Raced*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &LazySingleton<Raced>::get(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Raced::made.load(), 1);
    for (Raced* instance : seen)
        EXPECT_EQ(instance, seen[0]);
    LazySingleton<Raced>::destroy();
}

}  // namespace
}  // namespace stage
