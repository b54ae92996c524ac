// The run registry: a fresh registry, its entries, and its purge.

#include "world/KXGameMediator.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/GameFixtures.h"

namespace {

// The registry never dereferences what it holds, so any address stands in for a layer.
template <class T>
T* fakeLayer(std::uintptr_t address) {
    // The result is good only for storing and comparing; reading through it would touch an address
    // where no object lives.
    return reinterpret_cast<T*>(address);
}

// The tests share one registry, and some leave made-up addresses in it, so the check for an empty
// start holds only if each test begins with a fresh one.
class KXGameMediatorTest : public apptest::FreshGame {
protected:
    // EXPECT rather than ASSERT lets one run report every entry that is still set. The registry
    // itself must not be null, as it is dereferenced at once.
    static void expectEmpty(const KXGameMediator* registry) {
        EXPECT_EQ(registry->getGameScene(), nullptr);
        EXPECT_EQ(registry->getControlLayer(), nullptr);
        // No control layer, so no hero either.
        EXPECT_EQ(registry->getActor(), nullptr);
        EXPECT_EQ(registry->getMapLayer(), nullptr);
        EXPECT_EQ(registry->getEffectLayer(), nullptr);
        EXPECT_EQ(registry->getGameHudLayer(), nullptr);
        EXPECT_EQ(registry->getGuideLayer(), nullptr);
        EXPECT_EQ(registry->getGuideLogic(), nullptr);
        EXPECT_EQ(registry->getGameType(), GAME_NORMAL);
    }
};

TEST_F(KXGameMediatorTest, StartsEmptyAndIsTheSameObjectOnEveryCall) {
    KXGameMediator* registry = KXGameMediator::sharedMediator();
    // ASSERT stops the test here, because expectEmpty() would call through a null pointer.
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(KXGameMediator::sharedMediator(), registry);
    expectEmpty(registry);
}

TEST_F(KXGameMediatorTest, KeepsEachEntryApart) {
    KXGameMediator* registry = KXGameMediator::sharedMediator();
    // Each entry gets its own address and all are set before any is read, so a setter that wrote
    // into another's slot would show up as a wrong value below.
    registry->setGameScene(fakeLayer<KXGameScene>(0x10));
    registry->setControlLayer(fakeLayer<KXControlLayer>(0x20));
    registry->setMapLayer(fakeLayer<KXMapLayer>(0x30));
    registry->setEffectLayer(fakeLayer<KXEffectLayer>(0x40));
    registry->setGameHudLayer(fakeLayer<KXGameHud>(0x50));
    registry->setGuideLayer(fakeLayer<ZQGuideLayer>(0x60));
    registry->setGuideLogic(fakeLayer<ZQGuideLogic>(0x70));
    registry->setGameType(GAME_BLACK_HOLE);

    EXPECT_EQ(registry->getGameScene(), fakeLayer<KXGameScene>(0x10));
    EXPECT_EQ(registry->getControlLayer(), fakeLayer<KXControlLayer>(0x20));
    EXPECT_EQ(registry->getMapLayer(), fakeLayer<KXMapLayer>(0x30));
    EXPECT_EQ(registry->getEffectLayer(), fakeLayer<KXEffectLayer>(0x40));
    EXPECT_EQ(registry->getGameHudLayer(), fakeLayer<KXGameHud>(0x50));
    EXPECT_EQ(registry->getGuideLayer(), fakeLayer<ZQGuideLayer>(0x60));
    EXPECT_EQ(registry->getGuideLogic(), fakeLayer<ZQGuideLogic>(0x70));
    EXPECT_EQ(registry->getGameType(), GAME_BLACK_HOLE);

    // The tutorial's end clears its entries.
    registry->setGuideLayer(nullptr);
    registry->setGuideLogic(nullptr);
    EXPECT_EQ(registry->getGuideLayer(), nullptr);
    EXPECT_EQ(registry->getGuideLogic(), nullptr);
    // Clearing the guide entries must leave the others alone: the map layer still holds 0x30.
    EXPECT_EQ(registry->getMapLayer(), fakeLayer<KXMapLayer>(0x30));
}

TEST_F(KXGameMediatorTest, PurgeGivesAFreshRegistry) {
    KXGameMediator* registry = KXGameMediator::sharedMediator();
    // Both values differ from what expectEmpty() wants (null and GAME_NORMAL), so a purge that did
    // nothing would fail the test.
    registry->setMapLayer(fakeLayer<KXMapLayer>(0x30));
    registry->setGameType(GAME_BLACK_HOLE);

    KXGameMediator::purgeSharedMediator();
    KXGameMediator::purgeSharedMediator();  // nothing left to purge: no effect

    // The registry is fetched anew, since the pointer taken before the purge may no longer be
    // valid.
    expectEmpty(KXGameMediator::sharedMediator());
}

}  // namespace
