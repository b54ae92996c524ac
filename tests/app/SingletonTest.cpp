// The one-instance template: made on first use, the same afterwards.

#include "app/Singleton.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
    int value = 0;
};

TEST(Singleton, MakesOneInstanceOnFirstUseAndKeepsIt) {
    // Drops any instance made earlier, so that the count below starts with a real first use.
    Singleton<Counted>::resetForTests();
    Counted::made = 0;
    Counted* first = Singleton<Counted>::getInstance();
    first->value = 7;
    EXPECT_EQ(Singleton<Counted>::getInstance(), first);
    EXPECT_EQ(Counted::made, 1);

    // The 7 set above marks the old object. Reading 0 proves a new one, which comparing pointers
    // could not, since an address can be reused.
    Singleton<Counted>::resetForTests();
    EXPECT_EQ(Singleton<Counted>::getInstance()->value, 0) << "a fresh instance after the test reset";
    EXPECT_EQ(Counted::made, 2);
    Singleton<Counted>::resetForTests();
}

}  // namespace
