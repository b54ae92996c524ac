// The level's Object Pool: boxes leave play into the pool of their kind by the
// per-frame pass or when the level is cleared, lose what their last life left on
// them, and come back out to the next builder; road pieces are released instead.

#include <gtest/gtest.h>

#include <algorithm>

#include "MapLayerFixture.h"
#include "actors/KXNpc.h"
#include "stage/actions/Actions.h"
#include "world/KXMapLayer.h"

namespace {

// The two ways out of play.
enum class Exit { RecyclingPass, ClearedLevel };

class KXMapLayerPoolTest : public maptest::MapLayerFixture {
protected:
    void SetUp() override {
        MapLayerFixture::SetUp();
        startRun();
        // The road stands: what a test places stays where it was put, away from the hero.
        map()->setIsMapStop(true);
    }

    // A box of a kind from the level, placed in the object layer.
    static KXBox* place(int type, const stage::Vec2& at) {
        KXBox* box = map()->createBoxWithType(type);
        box->setPosition(at);
        map()->getBoxBatchNode()->addChild(box, 15);
        return box;
    }

    static void leavePlay(KXBox* box, Exit exit) {
        if (exit == Exit::ClearedLevel) {
            map()->resetLeftLine();
            return;
        }
        box->setPositionX(-box->getContentSize().width);
        map()->updateForRemoveBox(kFrame);
    }

    // The box taken out of its pool next, with the pool emptied first: the box itself.
    static KXBox* reuse(int type) { return map()->createBoxWithType(type); }

    static void emptyPool(int type) { map()->getBoxFreeArray(type)->removeAll(); }

    static bool live(const KXBox* box) { return map()->getBoxArray()->contains(box); }

    // Highest minus lowest y over `seconds` of frames.
    float swing(KXBox* box, double seconds) {
        float low = box->getPositionY(), high = low;
        const double end = sinceStart + seconds;
        while (sinceStart < end) {
            frames(1);
            low = std::min(low, box->getPositionY());
            high = std::max(high, box->getPositionY());
        }
        return high - low;
    }
};

TEST_F(KXMapLayerPoolTest, ABoxThatLeftThePlayAreaGoesToTheEndOfItsPoolAndComesBackReset) {
    emptyPool(BOX_CRATE);
    KXBox* crate = place(BOX_CRATE, stage::Vec2(-30, 200));  // right edge at 0
    crate->setIsGiveCoin(true);
    const stage::RefPtr<KXBox> held(crate);
    map()->updateForRemoveBox(kFrame);
    EXPECT_FALSE(live(crate));
    EXPECT_EQ(crate->getParent(), nullptr);
    ASSERT_EQ(map()->getBoxFreeArray(BOX_CRATE)->count(), 1u);
    EXPECT_EQ(map()->getBoxFreeArray(BOX_CRATE)->last(), crate);

    EXPECT_EQ(reuse(BOX_CRATE), crate);
    EXPECT_TRUE(live(crate));
    EXPECT_TRUE(map()->getBoxFreeArray(BOX_CRATE)->empty());
    EXPECT_FALSE(crate->getIsGiveCoin());
    EXPECT_FALSE(crate->getIsRemove());
    // Entered in the list, not in the scene: the builder places it.
    EXPECT_EQ(crate->getParent(), nullptr);
    // An empty pool makes a new box.
    KXBox* fresh = reuse(BOX_CRATE);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, crate);
    EXPECT_TRUE(live(fresh));
}

TEST_F(KXMapLayerPoolTest, TheRecyclingPassTakesWhatLeftThePlayAreaOrWasRemoved) {
    struct Case {
        const char* what;
        float x;  // of a 60-point crate
        float y;
        float speedScale;
        bool removed;
        bool recycled;
    };
    const Case cases[] = {
        {"right edge at 0", -30, 200, 0, false, true},
        {"right edge just inside", -29, 200, 0, false, false},
        {"moving right, right edge at 800", 770, 200, -2, false, true},
        {"riding the road, right edge at 800", 770, 200, 0, false, false},
        {"moving right, at the left", -30, 200, -1, false, false},
        {"fallen far below", 400, -530, 0, false, true},
        {"removed", 400, 200, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KXBox* crate = place(BOX_CRATE, stage::Vec2(c.x, c.y));
        crate->setSpeedScale(c.speedScale);
        crate->setIsRemove(c.removed);
        map()->updateForRemoveBox(kFrame);
        EXPECT_EQ(live(crate), !c.recycled);
        EXPECT_EQ(map()->getBoxFreeArray(BOX_CRATE)->contains(crate), c.recycled);
    }
}

TEST_F(KXMapLayerPoolTest, AReusedBoxLosesItsOwnActionsAndFlightButKeepsItsDecorations) {
    for (Exit exit : {Exit::RecyclingPass, Exit::ClearedLevel}) {
        SCOPED_TRACE(exit == Exit::RecyclingPass ? "recycling pass" : "cleared level");
        map()->resetLeftLine();
        emptyPool(BOX_MOTORBIKE);
        KXBox* bike = place(BOX_MOTORBIKE, stage::Vec2(400, 300));
        const stage::RefPtr<KXBox> held(bike);
        stage::Node* pointer = bike->getChildByTag(10);
        ASSERT_NE(pointer, nullptr);
        bike->runAction(stage::RepeatForever::create(stage::RotateBy::create(1, 90)));
        bike->flyToAim(hero(), 1000);
        frames(2);
        ASSERT_EQ(bike->getAimNode(), hero());
        const std::size_t pointerActions = pointer->getNumberOfRunningActions();
        ASSERT_GT(pointerActions, 0u);

        leavePlay(bike, exit);
        EXPECT_EQ(bike->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(bike->getAimNode(), nullptr);
        EXPECT_FALSE(bike->isScheduled(&KXBox::updateForMoveToAim));
        EXPECT_FALSE(bike->getIsFlyToDie());
        EXPECT_EQ(pointer->getNumberOfRunningActions(), pointerActions);

        ASSERT_EQ(reuse(BOX_MOTORBIKE), bike);
        bike->setPosition(600, 300);
        map()->getBoxBatchNode()->addChild(bike, 21);
        // It rides with the road again.
        EXPECT_TRUE(bike->shouldBeMoveWithMap());
    }
}

TEST_F(KXMapLayerPoolTest, AHangingObstacleReusedFromItsPoolBobsFortyPointsNotEighty) {
    for (Exit exit : {Exit::RecyclingPass, Exit::ClearedLevel}) {
        SCOPED_TRACE(exit == Exit::RecyclingPass ? "recycling pass" : "cleared level");
        emptyPool(BOX_HANG_L);
        KXBox* hanging = place(BOX_HANG_L, stage::Vec2(600, 300));
        hanging->showSelfEffect(0);
        EXPECT_NEAR(swing(hanging, 1.2), 40, 1.0);
        // Scrolled away unbroken, in the middle of its bob.
        frames(20);
        leavePlay(hanging, exit);

        ASSERT_EQ(reuse(BOX_HANG_L), hanging);
        hanging->setPosition(600, 300);
        map()->getBoxBatchNode()->addChild(hanging, 15);
        hanging->showSelfEffect(0);
        EXPECT_NEAR(swing(hanging, 2.2), 40, 1.0);
        map()->resetLeftLine();
    }
}

// Builders change what they need of a box: a settled ice shows the road block's
// picture, a gift takes its thrower's scale, flight and worth. The next builder
// gets the box as a new one of its kind.
TEST_F(KXMapLayerPoolTest, AReusedBoxComesBackAsANewBoxOfItsKind) {
    struct Case {
        int type;
        void (*change)(KXBox*);
    };
    const Case cases[] = {
        {BOX_ICE,
         [](KXBox* ice) {
             ice->setIsIgnoreGravity(false);
             ice->setScale(0.7f);
             // It landed on the road: the block it settles as.
             ice->showCollideVerticalEffect();
         }},
        {BOX_GIFT_GOLD,
         [](KXBox* gift) {
             gift->setScale(1.1f);
             gift->setIsIgnoreGravity(false);
             gift->setIsIgnoreBarrier(false);
             gift->setIsIgnoreBlank(true);
             gift->setSpeedScale(-0.65f);
             gift->setAttackValue(100);
             gift->setRotation(30);
         }},
    };
    for (Exit exit : {Exit::RecyclingPass, Exit::ClearedLevel}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            map()->resetLeftLine();
            emptyPool(c.type);
            const stage::RefPtr<KXBox> fresh(KXBox::createBox(c.type));
            ASSERT_TRUE(fresh);
            KXBox* box = place(c.type, stage::Vec2(400, 300));
            c.change(box);
            leavePlay(box, exit);

            ASSERT_EQ(reuse(c.type), box);
            EXPECT_EQ(box->getSpriteFrame(), fresh->getSpriteFrame());
            EXPECT_EQ(box->getContentSize(), fresh->getContentSize());
            EXPECT_EQ(box->getAnchorPoint(), fresh->getAnchorPoint());
            EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
            EXPECT_FLOAT_EQ(box->getRotation(), 0);
            EXPECT_EQ(box->getIsIgnoreGravity(), fresh->getIsIgnoreGravity());
            EXPECT_EQ(box->getIsIgnoreBarrier(), fresh->getIsIgnoreBarrier());
            EXPECT_EQ(box->getIsIgnoreBlank(), fresh->getIsIgnoreBlank());
            EXPECT_EQ(box->getIsCanBeDestroyed(), fresh->getIsCanBeDestroyed());
            EXPECT_EQ(box->getIsPervious(), fresh->getIsPervious());
            EXPECT_FLOAT_EQ(box->getSpeedScale(), fresh->getSpeedScale());
            EXPECT_EQ(box->getAttackValue(), fresh->getAttackValue());
            EXPECT_FALSE(box->getIsOnLand());
        }
    }
}

TEST_F(KXMapLayerPoolTest, ACoinTakenJustBeforeTheLevelIsClearedAppearsWhenReused) {
    emptyPool(BOX_COIN);
    KXBox* coin = place(BOX_COIN, stage::Vec2(400, 200));
    // Taken by the hero: it ends, and the pass would take it off next frame.
    coin->setIsGiveCoin(true);
    coin->remove();
    map()->resetLeftLine();

    ASSERT_EQ(reuse(BOX_COIN), coin);
    EXPECT_FALSE(coin->getIsRemove());
    EXPECT_FALSE(coin->getIsGiveCoin());
    coin->setPosition(600, 200);
    map()->getBoxBatchNode()->addChild(coin, 20);
    frames(2);
    EXPECT_TRUE(live(coin));
    EXPECT_EQ(coin->getParent(), map()->getBoxBatchNode());
}

TEST_F(KXMapLayerPoolTest, RoadPiecesLeavePlayForGoodWithTheirTilesAndNoPoolHoldsThem) {
    KXRoad* segment = roads().front();
    const stage::RefPtr<KXRoad> held(segment);
    const stage::RefPtr<stage::Node> tile(segment->getChildren().front());
    EXPECT_TRUE(segment->isShouldInFreeArray());
    segment->setPositionX(-segment->getContentSize().width / 2);
    frames(1);
    EXPECT_FALSE(live(segment));
    EXPECT_EQ(segment->getParent(), nullptr);
    // Only the test holds it now: released, with its own timers and actions dropped.
    EXPECT_EQ(segment->referenceCount(), 1u);
    EXPECT_EQ(tile->getParent(), segment);

    // Clearing the level releases every segment and gap piece too.
    script({0.15, 0.9});
    map()->createRoad(-1);
    map()->resetLeftLine();
    EXPECT_TRUE(roads().empty());
    for (int type = BOX_BLANK; type <= BOX_ROAD_GOLD; ++type)
        EXPECT_TRUE(map()->getBoxFreeArray(type)->empty()) << type;
}

TEST_F(KXMapLayerPoolTest, ClearingTheLevelDropsBoxesPlaceholdersAndEnemiesButNotShots) {
    place(BOX_CRATE, stage::Vec2(400, 200));
    map()->addNodeToTransfer(stage::Vec2(1200, 200), 20, BOX_COIN);
    KXNpc* npc = map()->addNpc(stage::Vec2(600, 200), NPC_PET1_MOB);
    ASSERT_NE(npc, nullptr);
    const stage::RefPtr<KXNpc> heldNpc(npc);
    map()->setCurrentBoss(npc);
    KXBox* shot = KXBox::createBox(BOX_PLANE_BULLET);
    map()->getBoxBatchNode()->addChild(shot, 100);
    map()->getBulletArray()->append(shot);
    const std::size_t pooledCrates = map()->getBoxFreeArray(BOX_CRATE)->count();

    map()->resetLeftLine();
    EXPECT_TRUE(map()->getBoxArray()->empty());
    EXPECT_TRUE(map()->getBoxTransferArray()->empty());
    EXPECT_TRUE(map()->getNpcArray()->empty());
    EXPECT_FLOAT_EQ(map()->getLeftLine(), 0);
    EXPECT_EQ(map()->getBoxFreeArray(BOX_CRATE)->count(), pooledCrates + 1);
    EXPECT_TRUE(npc->getIsRemove());
    EXPECT_EQ(npc->getParent(), nullptr);
    // The boss bar must not read an enemy that left play.
    EXPECT_EQ(map()->getCurrentBoss(), nullptr);
    EXPECT_TRUE(map()->getBulletArray()->contains(shot));
    EXPECT_EQ(shot->getParent(), map()->getBoxBatchNode());

    // The next frame lays the road again from the left edge.
    frames(1);
    EXPECT_GT(map()->getLeftLine(), 800);
    EXPECT_FALSE(roads().empty());
}

TEST_F(KXMapLayerPoolTest, OnlyKindsWithAPictureAreBuilt) {
    const std::size_t boxes = map()->getBoxArray()->count();
    for (int type : {-1, int{BOX_ROAD}, int{BOX_RESERVED_16}, int{BOX_RESERVED_48}, kBoxTypeCount})
        EXPECT_EQ(map()->createBoxWithType(type), nullptr) << type;
    EXPECT_EQ(map()->getBoxArray()->count(), boxes);
}

}  // namespace
