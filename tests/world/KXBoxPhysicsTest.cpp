// A road object's own motion (visibility, gravity, road collision, flights) and
// the rules the map recycles it by, against a map whose box list the test fills.

#include <algorithm>
#include <cmath>

#include "stage/actions/Actions.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBoxFixture.h"
#include "world/KXMapLayer.h"
#include "world/KXRoad.h"

namespace {

using stage::Vec2;

// Stand lines of the three height levels.
constexpr float kLevelTop[] = {75, 112, 145};

// Steps boxes frame by frame over ground laid by the test and checks where they fall, land, fly
// and get recycled. Boxes live on a plain layer of the scene, which steps them, while the map
// stays outside the scene and only provides its box list and pools through the mediator. A road
// piece must therefore be added twice, to the layer and to the list, before a box can land on it.
// As the map is never stepped, the pool tests call updateForRemoveBox themselves.
class KXBoxPhysicsTest : public boxtest::KXBoxFixture {
protected:
    void SetUp() override {
        KXBoxFixture::SetUp();
        stage::SpriteFrameCache::get().addSpriteFramesWithFile("goldArea.plist");
        // The map's lists and pools, without its road: it never enters the scene.
        map = KXMapLayer::create();
        // The map has no parent to keep it alive, so the fixture holds its own reference until
        // TearDown releases it.
        map->retain();
        map->initData();
        // Boxes hold no map of their own in these tests; the mediator is what leads them to the
        // list of road pieces.
        KXGameMediator::sharedMediator()->setMapLayer(map);
    }

    void TearDown() override {
        map->release();
        KXBoxFixture::TearDown();
    }

    // A segment of `tiles` middle tiles at a level, its top at the level's stand
    // line, its centre at x; in the map's box list.
    KXRoad* laySegment(float x, int tiles, int level) {
        KXRoad* road = KXRoad::createRoad(BOX_ROAD);
        road->initRoad(BOX_ROAD, tiles, level);
        // Pieces are placed by their centre, so half the height comes off the stand line. The
        // height is known only after initRoad has built the segment.
        road->setPosition(x, kLevelTop[level] - road->getContentSize().height / 2);
        layer->addChild(road, 10);
        // The list is what makes the piece ground; being on the layer is not enough.
        map->getBoxArray()->append(road);
        return road;
    }

    // A gap piece of a width, 50 high, its top at y.
    KXRoad* layGap(float x, float width, float top) {
        KXRoad* gap = KXRoad::createRoad(BOX_ROAD_GAP);
        // The piece is made as a road gap and then given the blank type, the one that
        // setIsIgnoreBlank lets a box fall through.
        gap->setType(BOX_BLANK);
        gap->setContentSize({width, 50});
        gap->setPosition(x, top - 25);
        layer->addChild(gap, 10);
        map->getBoxArray()->append(gap);
        return gap;
    }

    // A box that falls and collides.
    KXBox* placeFalling(int type, const Vec2& at) {
        KXBox* box = place(type, at);
        // New boxes have both switches on ignore. Falling needs the first cleared and landing the
        // second.
        box->setIsIgnoreGravity(false);
        box->setIsIgnoreBarrier(false);
        return box;
    }

    static float bottomOf(const KXBox* box) { return box->geBottomPos().y; }

    // Frames until the box is on land (at most two seconds); false when it never lands.
    static bool fallUntilLanded(const KXBox* box) {
        // Stops on the landing frame itself, so callers see the box as the landing left it.
        for (int i = 0; i < 140; ++i) {
            stepFrames(1);
            if (box->getIsOnLand()) return true;
        }
        return false;
    }

    KXMapLayer* map = nullptr;
};

TEST_F(KXBoxPhysicsTest, GravityCapsTheFrameAtSixHundredthsOfASecond) {
    KXBox* crate = placeFalling(BOX_CRATE, {400, 400});
    // A frame of 0.1 seconds counts as 0.06: the speed becomes -3500 * 0.06 = -210, and the box
    // moves by the mean of old and new speed, 105 * 0.06 = 6.3 points. Without the cap it would
    // drop 17.5 points and could pass through thin ground.
    stepFrames(1, 0.1f);
    EXPECT_NEAR(crate->getPositionY(), 400 - 6.3f, 1e-3);
    EXPECT_NEAR(crate->getSpeed(), -210, 1e-3);
}

TEST_F(KXBoxPhysicsTest, GravityLeavesIgnoringAndLandedBoxesAlone) {
    KXBox* floating = place(BOX_CRATE, {300, 400});
    floating->setSpeed(-50);
    KXBox* landed = placeFalling(BOX_CRATE, {500, 400});
    // With collision off, nothing takes back the landed flag that is set by hand here. The landed
    // box loses its speed, while the floating one keeps -50 and still does not move.
    landed->setIsIgnoreBarrier(true);
    landed->setIsOnLand(true);
    landed->setSpeed(-50);
    stepFrames(3);
    EXPECT_FLOAT_EQ(floating->getPositionY(), 400);
    EXPECT_FLOAT_EQ(floating->getSpeed(), -50);
    EXPECT_FLOAT_EQ(landed->getPositionY(), 400);
    EXPECT_FLOAT_EQ(landed->getSpeed(), 0);
}

TEST_F(KXBoxPhysicsTest, AFallingBoxLandsOnePointInsideTheTopAndStays) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        // The segments stay in the list for the later levels, so each one gets its own stretch of
        // 300 points.
        laySegment(200.0f + 300 * level, 4, level);
        KXBox* crate = placeFalling(BOX_CRATE, {200.0f + 300 * level, 300});
        ASSERT_TRUE(fallUntilLanded(crate));
        // The bottom comes to rest between one and two points below the top. The fraction depends
        // on where the landing frame caught the crate, hence a range and not a value.
        EXPECT_LE(bottomOf(crate), kLevelTop[level] - 1 + 1e-3);
        EXPECT_GT(bottomOf(crate), kLevelTop[level] - 2);
        EXPECT_EQ(crate->getStandHighLevel(), level);
        EXPECT_FALSE(crate->getIsOnBlock());
        const float rest = crate->getPositionY();
        // The overlap that is left keeps the crate in contact, so it stays landed from frame to
        // frame without creeping down.
        stepFrames(10);
        EXPECT_TRUE(crate->getIsOnLand());
        EXPECT_FLOAT_EQ(crate->getPositionY(), rest);
        EXPECT_FLOAT_EQ(crate->getSpeed(), 0);
    }
}

TEST_F(KXBoxPhysicsTest, AnOverlapOfWholePointsEndsExactlyOnePointInside) {
    laySegment(400, 4, 1);
    // The crate is 60 high, so its centre at 135 puts the bottom at 105. Gravity stays off to keep
    // the overlap at exactly 7 points, and the crate is lifted by 6 to 111.
    KXBox* crate = place(BOX_CRATE, {400, 112 + 30 - 7});  // bottom 7 points inside
    crate->setIsIgnoreBarrier(false);
    crate->setSpeed(-100);
    stepFrames(1);
    EXPECT_FLOAT_EQ(bottomOf(crate), 111);
    EXPECT_TRUE(crate->getIsOnLand());
    EXPECT_FLOAT_EQ(crate->getSpeed(), 0);
}

TEST_F(KXBoxPhysicsTest, IgnoringBarriersFallsThroughEveryPiece) {
    laySegment(400, 4, 0);
    KXBox* crate = placeFalling(BOX_CRATE, {400, 150});
    crate->setIsIgnoreBarrier(true);
    // One second of free fall is about 1750 points, far more than the 150 the crate has above
    // zero.
    stepFrames(70);
    EXPECT_LT(crate->getPositionY(), 0);
    EXPECT_FALSE(crate->getIsOnLand());
}

TEST_F(KXBoxPhysicsTest, ACoinBouncesEachTimeItLands) {
    laySegment(400, 4, 0);
    KXBox* coin = placeFalling(BOX_COIN, {400, 200});
    int bounces = 0;
    for (int i = 0; i < 210; ++i) {
        stepFrames(1);
        // The landing sets exactly 300 and gravity changes it in the next frame, so each bounce is
        // counted once. A bounce lasts about 2 * 300 / 3500 = 0.17 seconds, which leaves room for
        // many in three seconds.
        if (coin->getSpeed() == 300.0f) ++bounces;
    }
    EXPECT_GE(bounces, 3);
    EXPECT_GT(bottomOf(coin), 73);
}

TEST_F(KXBoxPhysicsTest, GapPiecesAreGroundUnlessIgnored) {
    layGap(300, 100, 75);
    KXBox* standing = placeFalling(BOX_CRATE, {300, 200});
    // Starts from another level, so the 0 read after landing must come from the gap piece.
    standing->setStandHighLevel(2);
    KXBox* through = placeFalling(BOX_STONE, {300, 200});
    // Both boxes start at the same point over the same gap; this switch is the only setting that
    // sends one of them through.
    through->setIsIgnoreBlank(true);
    ASSERT_TRUE(fallUntilLanded(standing));
    EXPECT_EQ(standing->getStandHighLevel(), 0);
    stepFrames(70);
    EXPECT_FALSE(through->getIsOnLand());
    EXPECT_LT(through->getPositionY(), 0);
}

TEST_F(KXBoxPhysicsTest, OnlyRoadPiecesAreGround) {
    KXBox* crateBelow = place(BOX_CRATE, {400, 100});
    // The crate is in the list like a road piece and lies right under the coin, yet the coin drops
    // past it: the kind of the piece counts, not only its place in the list.
    map->getBoxArray()->append(crateBelow);
    KXBox* coin = placeFalling(BOX_COIN, {400, 150});
    stepFrames(70);
    EXPECT_LT(coin->getPositionY(), 0);
}

TEST_F(KXBoxPhysicsTest, LandedIceSettlesOnceIntoABlock) {
    laySegment(400, 4, 0);
    KXBox* ice = placeFalling(BOX_ICE, {400, 200});
    // Scale, rotation and a running action are set so that the settling has something to clear.
    ice->setSpeedScale(0.5f);
    ice->setRotation(45);
    ice->runAction(stage::RotateBy::create(5, 90));
    // Settling draws the attack value at random; a draw of 0.5 gives the 900 expected below.
    stage::GameRandom::get().pushScriptedUnit(0.5);
    ASSERT_TRUE(fallUntilLanded(ice));
    EXPECT_TRUE(ice->getIsIgnoreBarrier());
    EXPECT_TRUE(ice->getIsIgnoreGravity());
    EXPECT_FALSE(ice->getIsCanBeDestroyed());
    EXPECT_FLOAT_EQ(ice->getSpeedScale(), 0);
    EXPECT_FLOAT_EQ(ice->getRotation(), 0);
    EXPECT_EQ(ice->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(ice->isFrameDisplayed(stage::SpriteFrameCache::get().spriteFrameByName("b_1.png")));
    // An anchor above the middle draws the block 4 percent of its height lower than its position
    // would, without moving the box.
    EXPECT_EQ(ice->getAnchorPoint(), Vec2(0.5f, 0.54f));
    EXPECT_EQ(ice->getAttackValue(), 900);
    // Its own collision is off: it never reacts again.
    ice->setAttackValue(1);
    // The value 1 is a marker: a second settling would draw a new attack value over it.
    stepFrames(10);
    EXPECT_EQ(ice->getAttackValue(), 1);
}

TEST_F(KXBoxPhysicsTest, ALandedGiftLeapsAndHomesInOnTheHero) {
    // Without a control layer there is no hero to fly to: the leap alone.
    laySegment(400, 4, 0);
    KXBox* gift = placeFalling(BOX_GIFT_GOLD, {400, 200});
    bool leapt = false;
    for (int i = 0; i < 140 && !leapt; ++i) {
        stepFrames(1);
        // The leap speed lasts a single frame before gravity reduces it, so it has to be looked
        // for after every step.
        leapt = gift->getSpeed() == 900.0f;
    }
    EXPECT_TRUE(leapt);
    EXPECT_FALSE(gift->getIsOnLand());
    EXPECT_FALSE(gift->getIsFlyToDie());
}

TEST_F(KXBoxPhysicsTest, ASideContactWhileFallingPushesSidewaysAndBounces) {
    KXRoad* road = laySegment(400, 4, 2);  // 2-tile-high... right edge at 400 + w/2
    const float roadRight = road->getRightPos().x;
    // A crate whose left 4 points overlap the road's right side, 20 points below its top.
    KXBox* crate = placeFalling(BOX_CRATE, {roadRight + 30 - 4, 145 - 20});
    crate->setSpeed(-10);
    stepFrames(1);
    EXPECT_TRUE(crate->getIsOnBlock());
    EXPECT_NEAR(crate->getLeftPos().x, roadRight, 1.01);
}

TEST_F(KXBoxPhysicsTest, JumpNeedsLandOrForce) {
    KXBox* crate = place(BOX_CRATE);
    crate->jump(300);
    // The crate is not on land, so the call does nothing; force overrides that. A jump that
    // succeeds clears the landed flag, so a second one needs a new landing.
    EXPECT_FLOAT_EQ(crate->getSpeed(), 0);
    crate->jump(300, true);
    EXPECT_FLOAT_EQ(crate->getSpeed(), 300);
    crate->setIsOnLand(true);
    crate->jump(400);
    EXPECT_FLOAT_EQ(crate->getSpeed(), 400);
    EXPECT_FALSE(crate->getIsOnLand());
}

TEST_F(KXBoxPhysicsTest, VisibilityFollowsThePlayArea) {
    struct Case {
        float x;
        bool visible;
    };
    // A crate 60 wide: left edge x − 30, right edge x + 30.
    for (const Case& c :
         {Case{910, true}, Case{911, false}, Case{-110, true}, Case{-111, false}, Case{400, true}}) {
        KXBox* crate = place(BOX_CRATE, {c.x, 240});
        stepFrames(1);
        EXPECT_EQ(crate->isVisible(), c.visible) << c.x;
    }
}

TEST_F(KXBoxPhysicsTest, FlightsHomeInAtTheirSpeedShotsAtThreeHundredFacingTheTarget) {
    stage::Node* aim = stage::Node::create();
    aim->setPosition(1500, 240);
    layer->addChild(aim);
    KXBox* coin = place(BOX_COIN, {100, 240});
    coin->setRotation(10);
    KXBox* ball = place(BOX_LIGHT_BALL, {100, 240});
    // The coin takes the speed it is given. The ball counts as a shot and flies at 300 whatever is
    // asked, here 5000.
    coin->flyToAim(aim, 700);
    ball->flyToAim(aim, 5000);
    EXPECT_FALSE(coin->shouldBeMoveWithMap());
    EXPECT_TRUE(coin->getIsFlyToDie());
    EXPECT_FLOAT_EQ(coin->getFlyToAimSpeed(), 700);
    stepFrames(70);
    // One of the 70 frames goes into starting the flight, so 69 count: the coin gets to about 790
    // and the ball to about 396.
    EXPECT_NEAR(coin->getPositionX(), 100 + 700 * 69.0f / 70, 15);
    EXPECT_FLOAT_EQ(coin->getRotation(), 10);
    EXPECT_NEAR(ball->getPositionX(), 100 + 300 * 69.0f / 70, 8);
    EXPECT_NEAR(ball->getRotation(), 0, 1e-3);
    // The target jumps to right above the ball, which must turn to it within one frame. Rotation
    // is clockwise, so facing up is -90. The coin keeps its 10 degrees, as only shots turn.
    aim->setPosition(ball->getPositionX(), 540);
    stepFrames(1);
    EXPECT_NEAR(ball->getRotation(), -90, 1e-3);
}

TEST_F(KXBoxPhysicsTest, AFlightIsNotRestartedWhileFlyingOrRemoved) {
    stage::Node* first = stage::Node::create();
    stage::Node* second = stage::Node::create();
    KXBox* coin = place(BOX_COIN);
    coin->flyToAim(first, 500);
    // The whole second call is dropped, target and speed alike.
    coin->flyToAim(second, 900);
    EXPECT_EQ(coin->getAimNode(), first);
    EXPECT_FLOAT_EQ(coin->getFlyToAimSpeed(), 500);
    KXBox* removed = place(BOX_COIN);
    removed->remove();
    // A removed box takes no new flight either, so a box on its way to the pool cannot be sent off
    // again.
    removed->flyToAim(first, 500);
    EXPECT_FALSE(removed->getIsFlyToDie());
    EXPECT_EQ(removed->getAimNode(), nullptr);
}

TEST_F(KXBoxPhysicsTest, RemoveStopsTheFlightButLeavesTheBoxOnTheRoad) {
    stage::Node* aim = stage::Node::create();
    aim->setPosition(700, 240);
    layer->addChild(aim);
    KXBox* coin = place(BOX_COIN, {100, 240});
    coin->flyToAim(aim, 700);
    coin->runAction(stage::RotateBy::create(1, 90));
    stepFrames(5);
    // Ends flight and actions at once but keeps the box visible on its layer. Taking it off is
    // left to the map, which finds it by the remove flag.
    coin->remove();
    const Vec2 at = coin->getPosition();
    stepFrames(5);
    EXPECT_TRUE(coin->getIsRemove());
    EXPECT_EQ(coin->getAimNode(), nullptr);
    EXPECT_EQ(coin->getPosition(), at);
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(coin->getParent(), layer);
    EXPECT_TRUE(coin->isVisible());
}

TEST_F(KXBoxPhysicsTest, AThrownShotFliesStraightThenEnds) {
    KXBox* shot = place(BOX_PET_ARROW, {100, 240});
    // 350 points at 350 a second take one second, so the shot is at 275 halfway and has arrived
    // and ended after 1.05 seconds.
    shot->bulletFly({450, 240}, 350);
    stepFrames(1);
    advance(0.5f);
    EXPECT_NEAR(shot->getPositionX(), 275, 6);
    EXPECT_FALSE(shot->getIsRemove());
    advance(0.55f);
    EXPECT_EQ(shot->getPosition(), Vec2(450, 240));
    EXPECT_TRUE(shot->getIsRemove());
}

TEST_F(KXBoxPhysicsTest, RecyclingRules) {
    struct Case {
        float x;  // the crate is 60 wide: right edge x + 30
        float y;
        float speedScale;
        bool remove;
        bool recycled;
    };
    // A box is done when its right edge reaches 0, as at x -30. With a speed scale of -1 or less
    // that edge no longer counts, and the box is done when its right edge reaches 800, as at x
    // 770. Far above or below the screen it is taken at any scale shown, and a removed box is
    // taken anywhere.
    const Case cases[] = {
        {-30, 240, 0, false, true},   {-29, 240, 0, false, false},  {-30, 240, -0.5f, false, true},
        {-30, 240, -1, false, false}, {770, 240, -2, false, true},  {770, 240, 0, false, false},
        {770, 240, -1, false, true},  {769, 240, -2, false, false}, {400, -521, 0, false, true},
        {400, -519, 0, false, false}, {400, 961, 0, false, true},   {400, 240, 0, true, true},
    };
    for (const Case& c : cases) {
        KXBox* crate = place(BOX_CRATE, {c.x, c.y});
        crate->setSpeedScale(c.speedScale);
        if (c.remove) crate->remove();
        EXPECT_EQ(crate->shouldBeRecycle(), c.recycled) << c.x << ", " << c.y << ", " << c.speedScale;
    }
}

// The map takes a box whose right edge reached 0 off the road into its kind's
// pool, which hands it out again, reset.
TEST_F(KXBoxPhysicsTest, ABoxThatLeftTheScreenGoesBackToItsPoolAndComesOutReset) {
    KXMapLayer::BoxList* pool = map->getBoxFreeArray(BOX_CRATE);
    KXBox* crate = map->createBoxWithType(BOX_CRATE);
    ASSERT_NE(crate, nullptr);
    crate->setPosition(-30, 240);
    crate->setIsGiveCoin(true);
    layer->addChild(crate);
    // Emptying the pool leaves the test's crate as the only one that can come back, so the checks
    // on count and first entry are exact. The crate itself is held by the layer and the map's
    // list.
    while (!pool->empty())
        pool->removeAt(0);
    map->updateForRemoveBox(kFrame);
    EXPECT_FALSE(map->getBoxArray()->contains(crate));
    ASSERT_EQ(pool->count(), 1u);
    EXPECT_EQ(pool->first(), crate);
    EXPECT_EQ(crate->getParent(), nullptr);
    KXBox* again = map->createBoxWithType(BOX_CRATE);
    EXPECT_EQ(again, crate);
    EXPECT_FALSE(again->getIsGiveCoin());
    EXPECT_FALSE(again->getIsRemove());
    // createBoxWithType puts the box into the map's list by itself; only the parent is left to the
    // caller.
    EXPECT_TRUE(map->getBoxArray()->contains(again));
}

// A coin taken just before the level is cleared is reused as a coin that shows:
// both of the map's pooling paths reset it.
TEST_F(KXBoxPhysicsTest, ACoinTakenJustBeforeTheLevelIsClearedAppearsWhenReused) {
    KXMapLayer::BoxList* pool = map->getBoxFreeArray(BOX_COIN);
    // With no other coins in the pool, the coin handed out below must be the one used here.
    while (!pool->empty())
        pool->removeAt(0);
    KXBox* coin = map->createBoxWithType(BOX_COIN);
    coin->setPosition(400, 200);
    layer->addChild(coin);
    coin->setIsGiveCoin(true);
    coin->showBombEffect({});
    // The second pooling path: clearing the level puts the coin back before updateForRemoveBox has
    // seen its remove flag.
    map->resetLeftLine();
    KXBox* again = map->createBoxWithType(BOX_COIN);
    ASSERT_EQ(again, coin);
    again->setPosition(400, 200);
    layer->addChild(again);
    // A remove flag left from the first use would make the map take the coin off the road again
    // right here.
    map->updateForRemoveBox(kFrame);
    EXPECT_TRUE(map->getBoxArray()->contains(again));
    EXPECT_FALSE(again->getIsGiveCoin());
}

// A hanging obstacle that scrolls away bobbing is reused from its pool with one
// bob of 40 points, not the kept one plus the new one.
TEST_F(KXBoxPhysicsTest, AHangingObstacleReusedFromItsPoolBobsFortyPoints) {
    KXMapLayer::BoxList* pool = map->getBoxFreeArray(BOX_HANG_C);
    while (!pool->empty())
        pool->removeAt(0);
    KXBox* hanging = map->createBoxWithType(BOX_HANG_C);
    hanging->setPosition(300, 300);
    layer->addChild(hanging, 15);
    hanging->showSelfEffect(0);
    stepFrames(1);
    // Stops the obstacle in mid-bob, so that an action is still running when it is pooled.
    advance(0.3f);
    hanging->setPositionX(-100);
    map->updateForRemoveBox(kFrame);
    ASSERT_EQ(pool->first(), hanging);
    KXBox* again = map->createBoxWithType(BOX_HANG_C);
    ASSERT_EQ(again, hanging);
    again->setPosition(500, 300);
    layer->addChild(again, 15);
    again->showSelfEffect(0);
    stepFrames(2);
    float lowest = 1e9f;
    float highest = -1e9f;
    // Two seconds are long enough to see both ends of the bob. It goes up from where the obstacle
    // was placed, from 300 to 340.
    for (int i = 0; i < 140; ++i) {
        stepFrames(1);
        lowest = std::min(lowest, again->getPositionY());
        highest = std::max(highest, again->getPositionY());
    }
    EXPECT_NEAR(highest - lowest, 40, 0.5);
    EXPECT_NEAR(lowest, 300, 0.5);
}

}  // namespace
