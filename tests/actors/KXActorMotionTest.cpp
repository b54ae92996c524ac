// The hero's movement: gravity, jumps, the object pass against road pieces and
// obstacles, the pull to his running line, the enemy pass and the screen bounds.

#include "actors/KXActorFixture.h"
#include "world/KXControlLayer.h"
#include "world/ZQComboLayer.h"

namespace herotest {
namespace {

// Measures the hero's movement against boxes and enemies laid by each test, starting in the air at
// (250, 200). Some tests step whole frames, where gravity, collision and the pull act together;
// others call a single pass such as updateCollide() or collideOver() to see its effect alone.
// Positions are worked out from bounding boxes, so an overlap is known exactly before the pass
// runs. Tests that loop over cases empty the level where a block left from one case would disturb
// the next.
class KXActorMotionTest : public KXActorFixture {
protected:
    void SetUp() override {
        KXActorFixture::SetUp();
        startQuietRun();
    }
};

TEST_F(KXActorMotionTest, AJumpTapTakesOffAt850ThenAt800AndAThirdWaitsForGround) {
    standOnFloor();
    const float y = hero()->getPositionY();
    hero()->jump(0, false);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 850);
    EXPECT_FALSE(hero()->getIsOnLand());
    EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
    EXPECT_EQ(movement(), "jump_1");
    frames(1);
    // One frame at 3500 of gravity: 850 / 70 is 12.14 up, less 0.36 for the fall, gives 11.79. The
    // speed drops by 3500 / 70 = 50, to 800.
    EXPECT_NEAR(hero()->getPositionY() - y, 850.0 / 70 - 0.5 * 3500 / (70.0 * 70), 1e-3);
    EXPECT_NEAR(hero()->getPositionY() - y, 11.79, 0.005);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 800);
    EXPECT_FALSE(hero()->getIsOnLand());

    // Gravity has already brought the speed to 800, the same as the second take-off, so the change
    // of movement to jump_2 is what tells the second jump apart.
    hero()->jump(0, false);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 800);
    // In the air the jump movement is the second one.
    EXPECT_EQ(movement(), "jump_2");
    // 123 is a speed no jump gives, so finding it unchanged proves that the third tap was refused.
    hero()->setSpeed(123);
    hero()->jump(0, false);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 123);
    // A forced jump (a bounce) goes through and gives both jumps back.
    hero()->jump(500, true);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 500);
    // The forced jump has set the count back, so this tap is a first jump again and takes off at
    // 850, although he is in the air.
    hero()->jump(0, false);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 850);
}

TEST_F(KXActorMotionTest, ALongFrameFallsAsIfItLasted60Milliseconds) {
    hero()->setSpeed(0);
    const float y = hero()->getPositionY();
    // The step of 0.1 s is cut to 0.06 s. From rest that gives a speed of -3500 × 0.06 = -210 and
    // a fall of 0.5 × 3500 × 0.06² = 6.3.
    stepFrames(1, 0.1f);
    EXPECT_NEAR(hero()->getPositionY() - y, -6.3, 1e-3);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), -210);
    // Without gravity he neither falls nor speeds up.
    hero()->setIsIgnoreGravity(true);
    stepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), -210);
}

TEST_F(KXActorMotionTest, StandingNeedsAContactEveryFrameAndTheHeroFallsWhenTheRoadGoes) {
    KXBox* floor = standOnFloor();
    const float y = hero()->getPositionY();
    // He only touches the floor, with no overlap. Ten frames without any drift show that the
    // contact is found anew each time and that gravity does not build up beneath it.
    frames(10);
    EXPECT_TRUE(hero()->getIsOnLand());
    EXPECT_FLOAT_EQ(hero()->getPositionY(), y);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    EXPECT_EQ(movement(), "run");
    // Moves the floor well clear of him. No event tells him so: he falls because the next passes
    // find no contact.
    floor->setPositionX(floor->getPositionX() + 400);
    frames(2);
    EXPECT_FALSE(hero()->getIsOnLand());
    EXPECT_LT(hero()->getPositionY(), y);
}

TEST_F(KXActorMotionTest, FallingOntoARoadLandsOnItsTop) {
    KXBox* floor = addFloor(stage::Vec2(250, 100));
    const float top = floor->boundingBox().getMaxY();
    // At -300 he drops about 4.6 points in the frame, more than the 3 left, so he ends some 1.6
    // inside the road and the pass has to lift him back to its top.
    putFeetAt(250, top + 3);
    hero()->setSpeed(-300);
    frames(1);
    EXPECT_TRUE(hero()->getIsOnLand());
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 0);
    EXPECT_NEAR(hero()->boundingBox().getMinY(), top, 1.0);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
}

struct Bounce {
    int kind;
    float speed;
    float boost;
};

TEST_F(KXActorMotionTest, LandingOnAnObstacleBouncesAndABounceStoneBoostsTheMap) {
    for (const Bounce& b : {Bounce{BOX_CRATE, 680, 0}, Bounce{BOX_BOUNCE_STONE, 850, 600}}) {
        SCOPED_TRACE(b.kind);
        quietWorld();
        // The boost of an earlier bounce would stay on the map, so it is reset before each kind is
        // tried.
        map()->extraSpeedCallBack();
        KXBox* block = addBox(b.kind, stage::Vec2(250, 100));
        // The feet start 2 points inside the top and he is falling, which makes this a landing and
        // not a side block. The kind decides the rest: a crate gives 680 and no boost, a bounce
        // stone 850 and 600 on the map.
        putFeetAt(250, block->boundingBox().getMaxY() - 2);
        hero()->setSpeed(-100);
        hero()->setIsOnLand(false);
        frames(1);
        EXPECT_FLOAT_EQ(hero()->getSpeed(), b.speed);
        EXPECT_FALSE(hero()->getIsOnLand());
        EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
        EXPECT_FLOAT_EQ(map()->getSpeedExtra(), b.boost);
    }
}

struct Corner {
    int kind;
    bool blocked;
    float speed;
};

TEST_F(KXActorMotionTest, ACornerMetFallingBlocksOnLowKindsAndLandsOnHigherOnes) {
    for (const Corner& c : {Corner{BOX_CRATE, true, -1}, Corner{BOX_GLASS, false, 680}}) {
        SCOPED_TRACE(c.kind);
        quietWorld();
        KXBox* block = addBox(c.kind, stage::Vec2(300, 100));
        const stage::Rect b = block->boundingBox();
        // His lower right corner 4 points into the block's side and 10 below its top.
        putFeetAt(250, b.getMaxY() - 10);
        // Shifts him by the distance between his right edge and the point 4 inside the block's
        // left side, whatever the two widths are.
        hero()->setPositionX(hero()->getPositionX() + (b.getMinX() + 4 - hero()->boundingBox().getMaxX()));
        hero()->setSpeed(-1);
        // With gravity off and the pass called directly, any change of position comes from the
        // collision alone. The speed of -1 just makes him count as falling.
        hero()->setIsIgnoreGravity(true);
        const stage::Vec2 before = hero()->getPosition();
        hero()->updateCollide(kFrame);
        EXPECT_EQ(hero()->getIsOnBlock(), c.blocked);
        EXPECT_FALSE(hero()->getIsOnLand());
        // The same corner is resolved along one axis only: the crate pushes him left by the 4 of
        // overlap and leaves height and speed alone, while the glass lifts him by the 10 and
        // bounces him at 680.
        if (c.blocked) {
            EXPECT_FLOAT_EQ(hero()->getPositionX(), before.x - 4);
            EXPECT_FLOAT_EQ(hero()->getPositionY(), before.y);
        } else {
            EXPECT_FLOAT_EQ(hero()->getPositionX(), before.x);
            EXPECT_FLOAT_EQ(hero()->getPositionY(), before.y + 10);
        }
        EXPECT_FLOAT_EQ(hero()->getSpeed(), c.speed);
    }
}

TEST_F(KXActorMotionTest, ASideBlockPushesLeftByTheOverlapAndRightByFiveMore) {
    struct Side {
        float overlap;  // > 0: the block is right of the hero
        float dx;
    };
    // A block on the right pushes by the plain overlap, -4. One on the left pushes by 4 + 5 = 9,
    // which also leaves a gap of 5.
    for (const Side& s : {Side{4, -4}, Side{-4, 4 + 5}}) {
        SCOPED_TRACE(s.overlap);
        quietWorld();
        standOnFloor();
        // quietWorld() emptied the list, so its first entry is the floor just laid.
        KXBox* floor = map()->getBoxArray()->first();
        const stage::Rect h = hero()->boundingBox();
        const float blockWidth = 60;
        // Turns the wanted overlap into the block's centre. For 4 the block's left edge lies 4
        // inside his right edge; for -4 its right edge lies 4 inside his left edge.
        const float x = s.overlap > 0 ? h.getMaxX() - s.overlap + blockWidth / 2
                                      : h.getMinX() - s.overlap - blockWidth / 2;
        KXBox* block = addBox(BOX_CRATE, stage::Vec2(x, floor->boundingBox().getMaxY() + 30));
        // The centre above was worked out with a width of 60. If the crate had another size, the
        // overlap would be wrong, so the test stops here.
        ASSERT_FLOAT_EQ(block->boundingBox().width(), blockWidth);
        const float before = hero()->getPositionX();
        frames(1);
        EXPECT_TRUE(hero()->getIsOnBlock());
        EXPECT_TRUE(hero()->getIsOnLand());
        EXPECT_FLOAT_EQ(hero()->getPositionX(), before + s.dx);
        EXPECT_EQ(hero()->getActorState(), HERO_STAND);
    }
}

// A paused map (the transformation's cut-scene) takes nothing off the road: a
// crate broken in the first frame stays listed, and the pass must not break and
// count it again in every frame that follows.
TEST_F(KXActorMotionTest, TheObjectPassSkipsAnObjectAlreadyRemoved) {
    standOnFloor();
    ZQComboLayer* combo = control()->getComboLayer();
    ASSERT_NE(combo, nullptr);
    const int before = combo->getCount();
    // While he attacks, touching the crate breaks it instead of blocking him, and that adds one to
    // the combo.
    hero()->setActorState(HERO_ATTACK);
    KXBox* crate = addBox(BOX_CRATE, hero()->getPosition());
    frames(1);
    EXPECT_TRUE(crate->getIsRemove());
    EXPECT_EQ(combo->getCount(), before + 1);
    frames(10);
    EXPECT_TRUE(map()->getBoxArray()->contains(crate));
    EXPECT_EQ(combo->getCount(), before + 1);
}

TEST_F(KXActorMotionTest, InThePlaneTheFirstSolidEndsThePassWithoutMovingHim) {
    KXBox* floor = addFloor(stage::Vec2(250, 100));
    putFeetAt(250, floor->boundingBox().getMaxY() - 5);
    hero()->setIsInPlane(true);
    hero()->setIsOnLand(true);
    hero()->setSpeed(-100);
    const stage::Vec2 before = hero()->getPosition();
    hero()->updateCollide(kFrame);
    EXPECT_TRUE(hero()->getIsOnLand());
    EXPECT_EQ(hero()->getPosition(), before);
    // The same overlap of 5 without the plane lifts him by 5, which shows that the floor was there
    // to be met in the first call.
    hero()->setIsInPlane(false);
    hero()->updateCollide(kFrame);
    EXPECT_FLOAT_EQ(hero()->getPositionY(), before.y + 5);
}

TEST_F(KXActorMotionTest, TheHeroCatchesUpAtHalfTheScrollAndDriftsBackAtTheScroll) {
    // A stopped map has no scroll, and the pull is measured in parts of it.
    map()->setIsMapStop(false);
    hero()->setIsIgnoreGravity(true);
    struct Pull {
        float x;
        bool blocked;
        float factor;  // of the frame's scroll
    };
    // His line is at 250. Behind it he gains half the scroll, slightly past it he is left alone,
    // and further ahead he drifts back by all of it. With a scroll of 4 points, 200 becomes 202
    // and 270 becomes 266.
    for (const Pull& p :
         {Pull{200, false, 0.5f}, Pull{200, true, 0}, Pull{255, false, 0}, Pull{270, false, -1}}) {
        SCOPED_TRACE(p.x);
        hero()->setPositionX(p.x);
        hero()->setIsOnBlock(p.blocked);
        // Comes after the block flag, because the scroll depends on the hero's state, and before
        // collideOver(), which moves him by a part of this scroll.
        const float gap = map()->updateMoveGapWithHeroState(kFrame);
        // A blocked hero stops the map too.
        if (!p.blocked) {
            ASSERT_GT(gap, 0);
        }
        hero()->collideOver(kFrame);
        EXPECT_FLOAT_EQ(hero()->getPositionX(), p.x + p.factor * gap);
    }
    hero()->setIsBindX(false);
    hero()->setPositionX(200);
    hero()->collideOver(kFrame);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 200);
}

TEST_F(KXActorMotionTest, AnEnemyInFrontBlocksAndTheMotorbikeRunsOrdinaryEnemiesDown) {
    standOnFloor();
    const stage::Rect h = hero()->boundingBox();
    KXNpc* enemy = addEnemy(0, stage::Vec2(0, 0));
    ASSERT_NE(enemy, nullptr);
    const stage::Rect e = enemy->boundingBox();
    // The enemy is measured first and then moved, so that his left edge lies 3 points inside the
    // hero's right edge with their feet level. The push must therefore be exactly 3.
    enemy->setPosition(enemy->getPosition() +
                       stage::Vec2(h.getMaxX() - 3 - e.getMinX(), h.getMinY() - e.getMinY()));
    const float x = hero()->getPositionX();
    hero()->updateCollideNpc(kFrame);
    EXPECT_TRUE(hero()->getIsOnBlock());
    EXPECT_FLOAT_EQ(hero()->getPositionX(), x - 3);

    hero()->setIsOnBlock(false);
    hero()->setIsOnLand(false);
    hero()->setIsInCar(true);
    // The first pass pushed him clear. Putting him back restores the overlap, so the motorbike
    // meets the same contact but removes the enemy and keeps its place.
    hero()->setPositionX(x);
    hero()->updateCollideNpc(kFrame);
    EXPECT_FALSE(hero()->getIsOnBlock());
    EXPECT_FLOAT_EQ(hero()->getPositionX(), x);
    EXPECT_TRUE(enemy->getIsRemove());
}

struct GapFall {
    int hp;
    bool waiting;
    int hpAfter;
    bool dies;
};

TEST_F(KXActorMotionTest, AFallIntoAGapCostsSixtyPercentOrStartsTheAwaitedSuperMode) {
    // The cost is 60 percent of the maximum, not of what is left: 180 of 300. So 181 survives with
    // 1, and 180 dies in the same update. With the super mode awaited nothing is taken and 100 is
    // filled up to 300.
    for (const GapFall& g : {GapFall{300, false, 120, false}, GapFall{181, false, 1, false},
                             GapFall{180, false, 0, true}, GapFall{100, true, 300, false}}) {
        SCOPED_TRACE(g.hp);
        quietWorld();
        calmHero();
        map()->extraSpeedCallBack();
        control()->setIsInSuperMode(false);
        hero()->setHp(g.hp);
        map()->setWaitForSuperMode(g.waiting);
        hero()->setPosition(stage::Vec2(250, -60));
        // The fall counts once his whole rectangle is below the screen, so the start position must
        // already meet that.
        ASSERT_LE(hero()->boundingBox().getMaxY(), 0);
        hero()->update(kFrame);
        EXPECT_EQ(hero()->getHpMax(), 300);
        EXPECT_EQ(hero()->getHp(), g.hpAfter);
        EXPECT_EQ(hero()->getActionByTag(KXActor::kDeathActionTag) != nullptr, g.dies);
        if (g.waiting) {
            EXPECT_EQ(hero()->getPosition(), stage::Vec2(250, 490));
            EXPECT_TRUE(control()->getIsInSuperMode());
            EXPECT_FALSE(map()->getWaitForSuperMode());
        } else if (!g.dies) {
            // He flies back in for 2.5 s on a boosted map.
            EXPECT_TRUE(hero()->getIsFlying());
            EXPECT_EQ(hero()->getActorState(), HERO_FLY);
            EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
            runUntil(sinceStart + 2.45);
            EXPECT_TRUE(hero()->getIsFlying());
            runUntil(sinceStart + 0.1);
            EXPECT_FALSE(hero()->getIsFlying());
        }
    }
}

TEST_F(KXActorMotionTest, ThePushOffTheLeftEdgeKillsOnlyAnUnprotectedHero) {
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(shielded);
        // Drops the protection left from the round before, since its 5 s have not run out when the
        // second round begins.
        hero()->setIsInProtected(false);
        if (shielded) hero()->protectTime(5);
        hero()->setHp(300);
        hero()->setIsIgnoreGravity(true);
        hero()->setPosition(stage::Vec2(-80, 200));
        // He must be wholly past the left edge for the push to count. The single update then takes
        // all 300 hit points at once, or none under protection.
        ASSERT_LE(hero()->boundingBox().getMaxX(), 0);
        hero()->update(kFrame);
        EXPECT_EQ(hero()->getHp(), shielded ? 300 : 0);
    }
}

TEST_F(KXActorMotionTest, BackOnTheRoadPutsHimOnThePieceUnderHimOrAt95) {
    const float halfHeight = hero()->getContentSize().height / 2;
    hero()->setPosition(stage::Vec2(250, 400));
    hero()->repairPosYOnRoad();
    EXPECT_FLOAT_EQ(hero()->getPositionY(), 95 + halfHeight);
    // A crate under him does not count; a road piece (or a brick) does.
    addBox(BOX_CRATE, stage::Vec2(250, 150));
    KXBox* brick = addBox(BOX_BRICK, stage::Vec2(250, 60));
    hero()->repairPosYOnRoad();
    // The brick's top point is local to the brick and is turned into world space first. Half his
    // height is added because his position is his centre, not his feet.
    EXPECT_FLOAT_EQ(hero()->getPositionY(), brick->getWorldPos(brick->getUpPos()).y + halfHeight);
}

}  // namespace
}  // namespace herotest
