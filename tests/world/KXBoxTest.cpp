// The road object's data model: creation, the defaults, the per-kind
// initialisation and the table of kinds.

#include <string>

#include "world/KXBoxFixture.h"
#include "world/KXBoxTable.h"

namespace {

using boxtest::KXBoxFixture;

// Checks the values a box carries after creation, without a running map: its defaults, what
// initData sets for its kind, its decorations, its edge points and the table of kinds. The tests
// use the shared fixture directly, since they need only its loaded sprite frames and a layer.
// createBox already runs the set-up for the kind, so the tests that call initData again check what
// a second pass may change.
TEST_F(KXBoxFixture, NewBoxHasGravityAndCollisionOffAndTheStatedDefaults) {
    KXBox* box = KXBox::createBox(BOX_COIN);
    ASSERT_NE(box, nullptr);
    // A coin neither falls nor lands until both switches are cleared, so the code that places it
    // decides when its motion starts.
    EXPECT_TRUE(box->getIsIgnoreGravity());
    EXPECT_TRUE(box->getIsIgnoreBarrier());
    EXPECT_EQ(box->getHp(), -1);
    EXPECT_EQ(box->getAttackValue(), 0);
    EXPECT_FLOAT_EQ(box->getFlyToAimSpeed(), 1000);
    EXPECT_FLOAT_EQ(box->getGravity(), 3500);
    EXPECT_FLOAT_EQ(box->getSpeed(), 0);
    EXPECT_FLOAT_EQ(box->getSpeedScale(), 0);
    EXPECT_TRUE(box->getMoveWithMap());
    EXPECT_TRUE(box->getIsCanBeHitBack());
    EXPECT_FALSE(box->getIsRemove());
    EXPECT_FALSE(box->getIsFlyToDie());
    EXPECT_FALSE(box->getIsGiveCoin());
    EXPECT_FALSE(box->getIsOnLand());
    EXPECT_EQ(box->getAimNode(), nullptr);
    EXPECT_EQ(box->getStandHighLevel(), 1);
    EXPECT_EQ(box->getType(), BOX_COIN);
}

TEST_F(KXBoxFixture, InitDataSetsSolidityBreakingAimAndCollisionSizeByKind) {
    struct Case {
        int type;
        bool pervious;
        bool destroyed;
        float widthFactor;
        float heightFactor;
    };
    // The columns are independent: a hanging obstacle lets the hero through yet can be broken,
    // while a brick is solid and cannot. The last two scale the picture to the collision size, so
    // a hammer collides at three times its picture's height.
    const Case cases[] = {
        {BOX_ICE, false, true, 1, 1},
        {BOX_HANG_L, true, true, 1, 1},
        {BOX_COIN, true, false, 1, 1},
        {BOX_CRATE, false, true, 1, 1},
        {BOX_BRICK, false, false, 1, 1},
        {BOX_GLASS, false, true, 1, 1},
        {BOX_HAMMER, false, false, 1, 3},
        {BOX_PLANE_BULLET, true, false, 0.9f, 0.9f},
        {BOX_STAR_HAND_BULLET, true, false, 0.7f, 0.5f},
        {BOX_LIGHT_BALL, true, false, 0.8f, 0.8f},
        {BOX_HUILI_BULLET, true, false, 0.7f, 0.7f},
        {BOX_MOTORBIKE, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KXBox* box = KXBox::createBox(c.type);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getIsPervious(), c.pervious);
        EXPECT_EQ(box->getIsCanBeDestroyed(), c.destroyed);
        EXPECT_FALSE(box->getIsCanHitBarrier());
        // The original size is that of the picture before its transparent border is trimmed, so
        // packing the sheet differently does not change collisions.
        const stage::Size picture = box->getSpriteFrame()->getOriginalSize();
        EXPECT_FLOAT_EQ(box->getContentSize().width, picture.width * c.widthFactor);
        EXPECT_FLOAT_EQ(box->getContentSize().height, picture.height * c.heightFactor);
    }
}

TEST_F(KXBoxFixture, ShotsTakeTheirSideAndOtherKindsKeepTheirAim) {
    struct Case {
        int type;
        int aim;
    };
    for (const Case& c : {Case{BOX_PLANE_BULLET, 0}, Case{BOX_PET_ARROW, 0}, Case{BOX_ENEMY_PLANE, 1},
                          Case{BOX_LIGHT_BALL, 1}, Case{BOX_DART, 1}}) {
        KXBox* box = KXBox::createBox(c.type);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getAttackAim(), c.aim) << c.type;
    }
    KXBox* coin = KXBox::createBox(BOX_COIN);
    coin->setAttackAim(1);
    // A coin has no side of its own, so initialising it again must leave the 1 that was set by
    // hand. The shots above get theirs from the kind.
    coin->initData(BOX_COIN);
    EXPECT_EQ(coin->getAttackAim(), 1);
}

TEST_F(KXBoxFixture, RidesFallAndCarryTheirPointerOnce) {
    KXBox* bike = KXBox::createBox(BOX_MOTORBIKE);
    ASSERT_NE(bike, nullptr);
    EXPECT_FALSE(bike->getIsIgnoreGravity());
    EXPECT_FALSE(bike->getIsIgnoreBarrier());
    ASSERT_NE(bike->getChildByTag(10), nullptr);
    EXPECT_EQ(bike->getChildrenCount(), 3u);  // pointer and two wheels
    KXBox* plane = KXBox::createBox(BOX_PLANE);
    // The second pass must find the pointer already there; adding another would make two children.
    plane->initData(BOX_PLANE);
    EXPECT_EQ(plane->getChildrenCount(), 1u);
}

TEST_F(KXBoxFixture, DecorationsByKind) {
    struct Case {
        int type;
        int tag;
    };
    // Other code finds these children by tag, so a changed tag breaks that lookup without a
    // compile error.
    for (const Case& c : {Case{BOX_TIME_PLUS, 15}, Case{BOX_GIFT_GOLD, 15}, Case{BOX_RATTAN, 18},
                          Case{BOX_ENEMY_PLANE, 9}, Case{BOX_PET_ARROW, 17}, Case{BOX_PET_WHEEL, 16}}) {
        KXBox* box = KXBox::createBox(c.type);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->getChildByTag(c.tag), nullptr) << c.type;
    }
    KXBox* rattan = KXBox::createBox(BOX_RATTAN);
    const stage::Node* thorn = rattan->getChildByTag(18);
    EXPECT_EQ(thorn->getAnchorPoint(), stage::Vec2(0.5f, 0));
    // The thorn stands on its bottom centre, 28 points below the upper edge of the rattan, so its
    // place follows the picture's height.
    EXPECT_EQ(thorn->getPosition(), stage::Vec2(44.5f, rattan->getContentSize().height - 28));
}

TEST_F(KXBoxFixture, KindsWithoutPictureAreNeverBuilt) {
    // The numbers inside the range are kinds without a picture; -1 and 58 lie just outside it and
    // must give null too, not read past the table.
    for (int type : {1, 2, 3, 16, 24, 42, 43, 48, 57, -1, 58}) {
        EXPECT_EQ(KXBox::getTypeName(type), nullptr) << type;
        EXPECT_EQ(KXBox::createBox(type), nullptr) << type;
    }
    EXPECT_EQ(std::string(KXBox::getTypeName(BOX_RATTAN)), "0.png");
}

TEST_F(KXBoxFixture, EveryKindWithAPictureIsBuiltFromTheRunSheets) {
    for (int type = 0; type < kBoxTypeCount; ++type) {
        if (KXBox::getTypeName(type) == nullptr) continue;
        EXPECT_NE(KXBox::createBox(type), nullptr) << type;
        EXPECT_TRUE(KXBox::isShouldInFreeArray(type));
    }
    // Checked once after the loop: one missing frame among all the kinds would have left this
    // message.
    EXPECT_FALSE(logged("Invalid spriteFrameName"));
}

TEST_F(KXBoxFixture, MissingFrameIsReportedAndYieldsNoBox) {
    // Drops the frames that SetUp loaded. The kind still has its picture name, so creation gets as
    // far as the lookup and fails there.
    stage::SpriteFrameCache::reset();
    EXPECT_EQ(KXBox::createBox(BOX_CRATE), nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: za_xiang.png"));
}

TEST_F(KXBoxFixture, ResetClearsOnlyTheThreeFlags) {
    KXBox* box = KXBox::createBox(BOX_COIN);
    box->setIsRemove(true);
    box->setIsFlyToDie(true);
    box->setIsGiveCoin(true);
    box->setAttackValue(7);
    box->setSpeedScale(0.5f);
    // The attack value and speed scale outlive a reset, so whoever takes a box from a pool has to
    // set them again.
    box->reset();
    EXPECT_FALSE(box->getIsRemove());
    EXPECT_FALSE(box->getIsFlyToDie());
    EXPECT_FALSE(box->getIsGiveCoin());
    EXPECT_EQ(box->getAttackValue(), 7);
    EXPECT_FLOAT_EQ(box->getSpeedScale(), 0.5f);
}

TEST_F(KXBoxFixture, EdgePointsAndWorldPositions) {
    KXBox* crate = place(BOX_CRATE, {100, 200});  // 60 × 60
    // Moving the layer separates the two systems: edge points stay in the layer's coordinates,
    // world positions shift by (10, 20).
    layer->setPosition(10, 20);
    EXPECT_EQ(crate->getLeftPos(), stage::Vec2(70, 200));
    EXPECT_EQ(crate->getRightPos(), stage::Vec2(130, 200));
    EXPECT_EQ(crate->getUpPos(), stage::Vec2(100, 230));
    EXPECT_EQ(crate->geBottomPos(), stage::Vec2(100, 170));
    EXPECT_EQ(crate->getWorldPos({}), stage::Vec2(110, 220));
    // A point other than zero is taken in the layer's coordinates, so (5, 5) becomes (15, 25). A
    // zero point stands for the box's own position.
    EXPECT_EQ(crate->getWorldPos({5, 5}), stage::Vec2(15, 25));
    EXPECT_FLOAT_EQ(crate->getWorldPositionX(), 110);
    EXPECT_FLOAT_EQ(crate->getWorldPositionY(), 220);
    // Unlike the edge points, the bounding box is in world coordinates: the lower left corner (70,
    // 170) becomes (80, 190).
    EXPECT_EQ(crate->boundingBox(), stage::Rect(80, 190, 60, 60));
}

TEST_F(KXBoxFixture, TableHoldsThePoolCounts) {
    EXPECT_EQ(boxPoolCount(BOX_CRATE), 25);
    EXPECT_EQ(boxPoolCount(BOX_COIN), 100);
    EXPECT_EQ(boxPoolCount(BOX_GRAVBOOT_SHIELD), 0);
    EXPECT_EQ(boxPoolCount(BOX_PET_ARROW), 10);
    // A number past the last kind has no pool and gives 0.
    EXPECT_EQ(boxPoolCount(58), 0);
    int total = 0;
    for (int type = 0; type < kBoxTypeCount; ++type)
        total += boxPoolCount(type);
    // The sum guards the counts not listed above: changing one of them means changing this total
    // too.
    EXPECT_EQ(total, 440);
}

}  // namespace
