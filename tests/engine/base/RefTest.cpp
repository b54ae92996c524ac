// Reference counting, the frame's autorelease pool and the owning list.

#include "stage/base/Ref.h"

#include <gtest/gtest.h>

#include <string>

#include "stage/base/RefList.h"

namespace stage {
namespace {

// Pins down when reference-counted objects die, by letting each probe raise and lower an int that
// the test owns. A created object starts with one reference, which the shared autorelease pool
// gives up at its drain. The tests therefore create, add owners such as a retain, a list or a
// RefPtr, drain, and read what is left. Because the pool is shared, the fixture drains it after
// each test.
class Counted : public Ref {
public:
    static Counted* create(int* alive) {
        auto* c = createObject<Counted>();
        if (c) {
            // Set only once init has accepted, so a refused object is never counted and its
            // destructor leaves the count alone.
            c->alive_ = alive;
            ++*alive;
        }
        return c;
    }
    bool init() { return true; }
    ~Counted() override {
        if (alive_) --*alive_;
        // A destructor that pools another object: that one waits for the next drain.
        if (spawnOnDeath) Counted::create(alive_);
    }
    bool spawnOnDeath = false;

private:
    int* alive_ = nullptr;
};

class Refuses : public Ref {
public:
    bool init() { return false; }
};

class RefTest : public ::testing::Test {
protected:
    // Runs while the fixture still exists, so the destructors of leftover probes can write to its
    // count.
    void TearDown() override { AutoreleasePool::shared().drain(); }
    int alive = 0;
};

TEST_F(RefTest, CreatedObjectsDieAtTheDrainUnlessRetained) {
    Counted* kept = Counted::create(&alive);
    Counted::create(&alive);
    kept->retain();
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(AutoreleasePool::shared().contains(kept));
    AutoreleasePool::shared().drain();
    EXPECT_EQ(alive, 1);
    // The pool's reference and the retain made two; the drain took one.
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    // The last release deletes at once, without waiting for a drain.
    EXPECT_EQ(alive, 0);
}

TEST_F(RefTest, ObjectsPooledWhileDrainingWaitForTheNextDrain) {
    // Only this object has the flag. Its replacement is made with the flag off, so the chain ends
    // at the second drain; the count goes 1, 0, 1, then 0.
    Counted::create(&alive)->spawnOnDeath = true;
    AutoreleasePool::shared().drain();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(AutoreleasePool::shared().size(), 1u);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(alive, 0);
}

TEST_F(RefTest, FailedInitGivesNull) {
    // A false from init reaches the caller as null, which is why Counted::create tests the pointer
    // before writing to it.
    EXPECT_EQ(createObject<Refuses>(), nullptr);
}

// A named initialiser, as the initWith... creators use: its own, a base's, or an
// overload picked by a lambda; the object is pooled when it accepts and deleted when it refuses.
class Labelled : public Ref {
public:
    // Counted in the constructor rather than after init, so an object that is refused shows up
    // here too until it is deleted.
    Labelled() { ++instances; }
    ~Labelled() override { --instances; }
    bool initWithText(const std::string& value) {
        text = value;
        return !value.empty();
    }
    bool initWithCount(int count) { return initWithText(std::string(count, 'x')); }
    bool initWithCount(int count, char letter) { return initWithText(std::string(count, letter)); }

    static inline int instances = 0;
    std::string text;
};
class Derived : public Labelled {};

TEST_F(RefTest, NamedInitialisersCreateAndRefuseLikeInit) {
    Labelled* own = createObject<Labelled>(&Labelled::initWithText, "own");
    // The member is inherited, so this pointer has the base's type, yet it has to initialise a
    // Derived.
    Derived* inherited = createObject<Derived>(&Derived::initWithText, "base's");
    // The bare name initWithCount would be ambiguous between its two overloads as a template
    // argument; the call inside the lambda picks one.
    Labelled* overload = createObject<Labelled>([](Labelled& label) { return label.initWithCount(2, 'y'); });
    ASSERT_NE(own, nullptr);
    ASSERT_NE(inherited, nullptr);
    ASSERT_NE(overload, nullptr);
    EXPECT_EQ(own->text, "own");
    EXPECT_EQ(inherited->text, "base's");
    EXPECT_EQ(overload->text, "yy");
    EXPECT_TRUE(AutoreleasePool::shared().contains(inherited));

    EXPECT_EQ(createObject<Labelled>(&Labelled::initWithText, ""), nullptr);
    EXPECT_EQ(Labelled::instances, 3);  // the refused one is gone already
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Labelled::instances, 0);
}

TEST_F(RefTest, RefListOwnsItsElements) {
    // The RefPtr has a reference of its own, so the list outlives the drain below.
    RefPtr<RefList<Counted>> list(RefList<Counted>::create());
    Counted* a = Counted::create(&alive);
    Counted* b = Counted::create(&alive);
    list->append(a);
    list->append(b);
    list->append(nullptr);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(list->count(), 3u);
    EXPECT_EQ(list->indexOf(b), 1);
    EXPECT_TRUE(list->contains(a));

    // A new owner retains before the list lets go.
    a->retain();
    EXPECT_TRUE(list->remove(a));
    EXPECT_FALSE(list->remove(a));
    EXPECT_EQ(alive, 2);
    a->release();
    EXPECT_EQ(alive, 1);

    // Compares pointers without following them, so the null entry needs no special care.
    list->removeIf([&](Counted* c) { return c == b; });
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list->count(), 1u);  // the null entry
}

TEST_F(RefTest, RefPtrHoldsOneReference) {
    Counted* c = Counted::create(&alive);
    {
        RefPtr<Counted> holder(c);
        RefPtr<Counted> copy = holder;
        // One reference each for the pool, holder and copy. The drain takes the first, and the end
        // of the block the other two.
        EXPECT_EQ(c->referenceCount(), 3u);
        AutoreleasePool::shared().drain();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace stage
