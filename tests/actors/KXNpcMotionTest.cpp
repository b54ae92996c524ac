// An enemy from frame to frame: the state gate and its movements, the melee hit,
// finding and chasing the hero, a boss keeping off, what the map asks of it,
// gap crossings and leaving play.

#include <gtest/gtest.h>

#include "actors/KXNpcFixture.h"
#include "stage/core/Layer.h"

namespace {

using npctest::KXNpcFixture;
using stage::Vec2;

class KXNpcMotionTest : public KXNpcFixture {
protected:
    // Frames until the enemy leaves a state, at most `limit`.
    int framesIn(KXNpc* npc, int state, int limit = 200) {
        int n = 0;
        while (npc->getNpcState() == state && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(KXNpcMotionTest, TheStateGateLetsStrikesAndFlinchesFinishUnlessForced) {
    // The rows show three rules. An unforced request can't interrupt an attack or a flinch. Asking
    // for the current state does nothing unless forced, and then the movement restarts, as when a
    // second hit lands during a flinch. Nothing leaves the dead state, forced or not.
    struct Case {
        int current, request;
        bool force;
        int expected;
        const char* movement;  // played by the change, "" when none
    } cases[] = {
        {NPC_STATE_ATTACK, NPC_STATE_RUN, false, NPC_STATE_ATTACK, ""},
        {NPC_STATE_BE_HIT, NPC_STATE_STAND, false, NPC_STATE_BE_HIT, ""},
        {NPC_STATE_ATTACK, NPC_STATE_RUN, true, NPC_STATE_RUN, "run"},
        {NPC_STATE_BE_HIT, NPC_STATE_BE_HIT, true, NPC_STATE_BE_HIT, "be_hit"},  // a new hit
        {NPC_STATE_BE_HIT, NPC_STATE_BE_HIT, false, NPC_STATE_BE_HIT, ""},
        {NPC_STATE_STAND, NPC_STATE_BE_HIT, false, NPC_STATE_BE_HIT, "be_hit"},
        {NPC_STATE_RUN, NPC_STATE_RUN, false, NPC_STATE_RUN, ""},
        {NPC_STATE_RUN, NPC_STATE_RUN, true, NPC_STATE_RUN, "run"},
        {NPC_STATE_STAND, NPC_STATE_RUN, false, NPC_STATE_RUN, "run"},
        {NPC_STATE_RUN, NPC_STATE_ATTACK, false, NPC_STATE_ATTACK, "attack"},
        {NPC_STATE_HIT_OVER, NPC_STATE_STAND, false, NPC_STATE_STAND, "stand"},
        {NPC_STATE_DEAD, NPC_STATE_RUN, true, NPC_STATE_DEAD, ""},
        {NPC_STATE_DEAD, NPC_STATE_BE_HIT, false, NPC_STATE_DEAD, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.request << " force " << c.force);
        KXNpc* npc = place(NPC_BOSS_MOB);
        // Its own update would ask for states too; the armature plays on.
        npc->pauseTimersAndActions();
        // Sets the state without going through the gate and without playing anything, so any
        // movement change seen later comes from updateState.
        npc->setNpcState(c.current);
        // "stand" is the marker movement. Running it for a few frames moves its index on, so that
        // a restart can be told from a movement left alone.
        npc->playAnimateByName("stand");
        frames(3);
        const int frameBefore = npc->getArmature()->getAnimation()->getCurrentFrameIndex();
        npc->updateState(c.request, c.force);
        EXPECT_EQ(npc->getNpcState(), c.expected);
        if (*c.movement != '\0') {
            EXPECT_EQ(movementOf(npc), c.movement);
            // The name alone can't prove a change in the row that ends standing, since the marker
            // is also "stand"; frame 0 shows that the movement began anew.
            EXPECT_EQ(npc->getArmature()->getAnimation()->getCurrentFrameIndex(), 0);
        } else {
            // A refused request must leave the movement at the very frame it had reached, not
            // restart it.
            EXPECT_EQ(movementOf(npc), "stand");
            EXPECT_EQ(npc->getArmature()->getAnimation()->getCurrentFrameIndex(), frameBefore);
        }
        npc->removeFromParent(true);
    }
}

TEST_F(KXNpcMotionTest, AStrikeEndsStandingAndAFlinchEndsInTheIdleState) {
    // One kind that idles running and one that idles standing, so the end of a flinch is seen to
    // depend on the kind while the end of a strike does not.
    for (int type : {NPC_BOSS_MOB, NPC_BOSS1_KING}) {
        SCOPED_TRACE(type);
        KXNpc* npc = place(type);
        npc->updateState(NPC_STATE_ATTACK, false);
        // "attack" plays once (0.56 s at the enemy's speed 1.2).
        EXPECT_GT(framesIn(npc, NPC_STATE_ATTACK), 30);
        EXPECT_EQ(npc->getNpcState(), NPC_STATE_STAND);

        // Forced, as a hit would be; the enemy is standing here, so the flinch starts either way.
        npc->updateState(NPC_STATE_BE_HIT, true);
        EXPECT_EQ(movementOf(npc), "be_hit");
        framesIn(npc, NPC_STATE_BE_HIT);
        EXPECT_EQ(npc->getNpcState(), type == NPC_BOSS1_KING ? NPC_STATE_STAND : NPC_STATE_RUN);

        // A looping strike ends at its first turn.
        npc->updateState(NPC_STATE_ATTACK, true);
        // The loop event is delivered by hand. It has to end the strike just as Complete does, or
        // a looping attack would hold the enemy in the attack state.
        npc->animationEvent(npc->getArmature(), stage::MovementEventType::LoopComplete, "attack");
        EXPECT_EQ(npc->getNpcState(), NPC_STATE_STAND);
        npc->removeFromParent(true);
    }
}

TEST_F(KXNpcMotionTest, DeathComesInTheFirstUpdateAfterTheHitPointsRunOutAndIsFinal) {
    KXNpc* npc = place(NPC_BOSS_MOB);
    npc->setHp(0);
    // Setting the hit points doesn't kill by itself. The enemy's own update notices the zero, so
    // code that lowers them must expect a living state until the next frame.
    EXPECT_NE(npc->getNpcState(), NPC_STATE_DEAD);
    frames(1);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_DEAD);
    EXPECT_TRUE(npc->getIsRemove());
    // The fight timer stops together with the change to dead, so death is handled once.
    EXPECT_FALSE(npc->isScheduled(&KXNpc::updateForFightLogic));
    npc->updateState(NPC_STATE_RUN, true);
    npc->updateState(NPC_STATE_BE_HIT, true);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_DEAD);
}

// Calls updateForAttack with a fixed step instead of running frames, so the counter's value after
// each step is known exactly.
TEST_F(KXNpcMotionTest, AFreshEnemyStrikesAtOnceThenEveryAttackSpeedInRangeAndNotStriking) {
    KXNpc* npc = place(NPC_BOSS_MOB, {600, 120});  // AttackSpeed 0.5, range 100
    npc->setEnemy(hero());
    placeHero({550, 120});
    npc->updateForAttack(0.1f);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_ATTACK);

    // Steps of 0.1 s; the first strike's own step counted.
    struct Step {
        int state;     // before the step
        bool inRange;  // hero within AttackRange
        int expected;  // after the step
    } steps[] = {
        {NPC_STATE_ATTACK, true, NPC_STATE_ATTACK},  // striking: not counted
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.2
        {NPC_STATE_STAND, false, NPC_STATE_STAND},   // out of range: not counted
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.3
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.4
        {NPC_STATE_STAND, true, NPC_STATE_ATTACK},   // 0.5: strike, 0.01
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.11
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.21
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.31
        {NPC_STATE_STAND, true, NPC_STATE_STAND},    // 0.41
        {NPC_STATE_STAND, true, NPC_STATE_ATTACK},   // 0.51
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        // The state is set by hand before each step because no movement plays here to end a
        // strike.
        npc->setNpcState(s.state);
        // The enemy is at 600 with a range of 100: 550 is 50 away and in range, 450 is 150 away
        // and out of it.
        placeHero({s.inRange ? 550.0f : 450.0f, 120});
        npc->updateForAttack(0.1f);
        EXPECT_EQ(npc->getNpcState(), s.expected);
    }
}

// A fresh enemy would strike in its first step, so each half needs only one call. In the second
// half the hero is known and in range, which leaves the flag as the one thing holding the strike
// back.
TEST_F(KXNpcMotionTest, NoStrikeWithoutAnEnemyOrAutoAttack) {
    KXNpc* npc = place(NPC_BOSS_MOB, {600, 120});
    placeHero({550, 120});
    npc->updateForAttack(0.1f);
    EXPECT_NE(npc->getNpcState(), NPC_STATE_ATTACK);
    npc->setEnemy(hero());
    npc->setIsAutoAttack(false);
    npc->updateForAttack(0.1f);
    EXPECT_NE(npc->getNpcState(), NPC_STATE_ATTACK);
}

TEST_F(KXNpcMotionTest, FireHitsAHeroInReachWhoseFeetAreBelowTheEnemy) {
    // The enemy stands at x 600 with a range of 100. The range is inclusive and works on both
    // sides: 500 and 700 are hit, 499 is not. The feet must be strictly below the enemy's y, so 0
    // misses. The pet and monster4 and monster5 mobs, which attack from 500 away, do no melee
    // damage on this event.
    struct Case {
        int type;
        float heroX;
        float heroFeetBelow;  // the hero's bottom point this far below the enemy's y
        bool hit;
    } cases[] = {
        {NPC_BOSS_MOB, 520, 10, true},      {NPC_BOSS_MOB, 500, 10, true},
        {NPC_BOSS_MOB, 499, 10, false},     {NPC_BOSS_MOB, 700, 10, true},
        {NPC_BOSS_MOB, 520, 0, false},      {NPC_BOSS_MOB, 520, -30, false},
        {NPC_PET1_MOB, 520, 10, false},     {NPC_PET2_MOB, 520, 10, false},
        {NPC_MONSTER4_MOB, 520, 10, false}, {NPC_MONSTER5_MOB, 520, 10, false},
        {NPC_MONSTER3_MOB, 520, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.heroX << " feet " << c.heroFeetBelow);
        hero()->setHp(hero()->getHpMax());
        // A hero still protected from an earlier hit would take no damage, and a case that expects
        // a hit would fail for the wrong reason.
        hero()->setIsInProtected(false);
        KXNpc* npc = place(c.type, {600, 200});
        // Turns a height for the feet into a position for the hero's node. If the feet are 40
        // below the node, a case of 10 puts the node at 200 - 10 + 40 = 230 and the feet at 190.
        const float halfHeight = hero()->getPositionY() - hero()->getBottomPos().y;
        placeHero({c.heroX, 200 - c.heroFeetBelow + halfHeight});
        npc->setEnemy(hero());
        const int hpBefore = hero()->getHp();
        npc->onFrameEvent(nullptr, "fire", 20, 20);
        // The damage is the level-adjusted attack, asked for with 0, not the raw value from the
        // kind's table.
        EXPECT_EQ(hero()->getHp(), c.hit ? hpBefore - npc->getAttackValue(0) : hpBefore);
        npc->removeFromParent(true);
        // The hero's hit protection passes before the next case.
        frames(90);
    }
}

TEST_F(KXNpcMotionTest, AType8MonsterFiresItsShotInsteadAndWithoutAnEnemyNothingHappens) {
    KXNpc* npc = place(NPC_BOSS1_MOB, {600, 200});
    const std::size_t before = map()->getBulletArray()->count();
    npc->onFrameEvent(nullptr, "fire", 20, 20);
    // An ASSERT, because last() is only meaningful once the shot has been added to the list.
    ASSERT_EQ(map()->getBulletArray()->count(), before + 1);
    KXBox* shot = map()->getBulletArray()->last();
    EXPECT_EQ(shot->getType(), BOX_HUILI_BULLET);
    // The shot starts 80 to the left of the enemy, at the enemy's own height.
    EXPECT_EQ(shot->getPosition(), Vec2(520, 200));
    EXPECT_EQ(shot->getAttackValue(), npc->getAttackValue(0));
    EXPECT_FALSE(shot->getIsCanBeHitBack());

    // This enemy never gets setEnemy, so the hero goes unharmed although he stands within its
    // range of 100. The shot above needed no enemy either.
    KXNpc* alone = place(NPC_BOSS_MOB, {600, 200});
    placeHero({550, 150});
    const int hpBefore = hero()->getHp();
    alone->onFrameEvent(nullptr, "fire", 20, 20);
    EXPECT_EQ(hero()->getHp(), hpBefore);
}

TEST_F(KXNpcMotionTest, AfterALandedHitABossJumpsBackOnADrawAboveAHalf) {
    // Draws on both sides of the limit: 0.6 jumps back, exactly 0.5 does not.
    for (double r : {0.6, 0.5}) {
        SCOPED_TRACE(r);
        hero()->setIsInProtected(false);
        KXNpc* boss = place(NPC_BOSS_KING, {600, 200});
        // In reach (150) but not so close that the boss is pushed off.
        placeHero({460, 150});
        boss->setEnemy(hero());
        // The hero's damage label draws its digit first.
        script({0.0, r});
        boss->onFrameEvent(nullptr, "fire", 20, 20);
        // Both scripted numbers are used up even when the boss stays, so the draw is made for each
        // landed hit. If another draw were added before it, the script would feed the wrong number
        // to the boss.
        EXPECT_EQ(scriptedLeft(), 0u);
        EXPECT_EQ(boss->getIsInBack(), r > 0.5);
        EXPECT_FLOAT_EQ(boss->getSpeed(), r > 0.5 ? 700 : 0);
        if (r > 0.5) {
            // A second jump back waits for the first to end.
            boss->setSpeed(0);
            // The speed was zeroed by hand, so a second jump would show as 700 again.
            boss->jumpBack();
            EXPECT_FLOAT_EQ(boss->getSpeed(), 0);
            // The jump back lasts 0.6 s; two extra frames allow for the step in which it ends.
            runUntil(sinceStart + 0.6 + 2 * kFrame);
            EXPECT_FALSE(boss->getIsInBack());
        }
        boss->removeFromParent(true);
        frames(90);
    }
}

TEST_F(KXNpcMotionTest, TheEnemyTakesTheHeroWithinSearchRangeAndKeepsHimOnceHePassed) {
    KXNpc* npc = place(NPC_BOSS_MOB, {700, 120});  // search 600
    // From 700 with a range of 600 the limit is x 100: 150 is 550 away and taken, 90 is 610 away
    // and dropped again. Once the hero is to the right of the enemy, distance no longer counts: at
    // 1500 he is 800 away and still kept. Coming back to 99 loses him, as he is then 601 away on
    // the left.
    struct Step {
        float heroX;
        bool hasEnemy;
    } steps[] = {{50, false}, {150, true}, {90, false}, {300, true}, {701, true}, {1500, true}, {99, false}};
    for (const Step& s : steps) {
        placeHero({s.heroX, 120});
        npc->updateForEnemy(0);
        EXPECT_EQ(npc->getEnemy() != nullptr, s.hasEnemy) << s.heroX;
    }
}

TEST_F(KXNpcMotionTest, WithoutTheHeroAnEnemyStandsAndMonstersChaseAtTheirTablesScale) {
    KXNpc* alone = place(NPC_BOSS_MOB);
    // Starts from a scale that is not zero, so the 0 checked below has to come from speedUp.
    alone->setSpeedScale(0.7f);
    alone->speedUp();
    EXPECT_FLOAT_EQ(alone->getSpeedScale(), 0);
    EXPECT_EQ(alone->getNpcState(), NPC_STATE_STAND);

    // The state follows the sign of the scale: a positive one runs, while 0 and the negative one
    // of type 8 stand.
    struct Case {
        int type;
        float scale;
        int state;
    } cases[] = {
        {NPC_BOSS_MOB, 0.2f, NPC_STATE_RUN},
        {NPC_PET2_MOB, 0.1f, NPC_STATE_RUN},
        {NPC_BOSS1_MOB, -0.3f, NPC_STATE_STAND},
        {NPC_MONSTER1_MOB, 0.0f, NPC_STATE_STAND},
        {NPC_MONSTER2_MOB, 0.2f, NPC_STATE_RUN},
        // A type outside the kinds chases as the first kind does.
        {kNpcTypeCount, 0.2f, NPC_STATE_RUN},
        {-1, 0.2f, NPC_STATE_RUN},
    };
    for (const Case& c : cases) {
        KXNpc* npc = place(c.type);
        // Starts in the opposite of the expected state, so speedUp must really change it.
        npc->setNpcState(c.state == NPC_STATE_RUN ? NPC_STATE_STAND : NPC_STATE_RUN);
        npc->setEnemy(hero());
        npc->speedUp();
        EXPECT_FLOAT_EQ(npc->getSpeedScale(), c.scale) << c.type;
        EXPECT_EQ(npc->getNpcState(), c.state) << c.type;
    }
}

TEST_F(KXNpcMotionTest, ABossKeepsOffTheHero) {
    // The expected scales are built from the map's current value. With a gap scale of 0.5, a boss
    // jumping back gets -0.8 and one that is too close gets -1.5.
    const float g = map()->getMoveGapScaleWithHeroState();
    // The hero stands at 250, so the three places are 500, 250 and 0 away from him. Being too
    // close wins over jumping back, and being far off clears the jump flag; in the other rows the
    // flag stays as it was.
    struct Case {
        float x;
        bool inBack;
        float scale;
        bool inBackAfter;
    } cases[] = {
        {750, false, -0.2f, false},    // beyond 700: comes back slowly
        {750, true, -0.2f, false},     // the jump back ends there
        {500, false, 0.33f, false},    // at a distance: its scale stays
        {500, true, -g - 0.3f, true},  // jumping back
        {250, false, -g - 1, false},   // too close: pushed off
        {250, true, -g - 1, false},
    };
    placeHero({250, 120});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        KXNpc* boss = place(NPC_BOSS_KING, {c.x, 120});
        boss->setEnemy(hero());
        boss->setIsInBack(c.inBack);
        // 0.33 is a marker that no rule produces, so finding it again means speedUp left the scale
        // alone.
        boss->setSpeedScale(0.33f);
        boss->speedUp();
        EXPECT_FLOAT_EQ(boss->getSpeedScale(), c.scale);
        EXPECT_EQ(boss->getIsInBack(), c.inBackAfter);
        boss->removeFromParent(true);
    }
}

TEST_F(KXNpcMotionTest, WhatTheMapMovesWithTheRoad) {
    // Several conditions hold an enemy still. Automatic movement switched off does so for any kind
    // shown. The pet, monster4 and monster5 bosses stay put once they have an enemy, but move
    // without one. Skills 1, 4 and 5 stop the road's pull and skill 0 doesn't. Big-skill mode
    // stops a boss, while the mob in the table keeps moving even with skill 1 set.
    struct Case {
        int type;
        bool hasEnemy, autoMove, bigSkillMode;
        int skillType;  // -1: no skill running
        bool moves;
    } cases[] = {
        {NPC_BOSS_KING, true, true, false, -1, true},      {NPC_PET1_KING, true, true, false, -1, false},
        {NPC_PET2_KING, true, true, false, -1, false},     {NPC_MONSTER4_KING, true, true, false, -1, false},
        {NPC_MONSTER5_KING, true, true, false, -1, false}, {NPC_PET1_KING, false, true, false, -1, true},
        {NPC_MONSTER3_KING, true, true, false, 1, false},  {NPC_MONSTER1_KING, true, true, false, 4, false},
        {NPC_MONSTER2_KING, true, true, false, 5, false},  {NPC_BOSS_KING, true, true, false, 0, true},
        {NPC_BOSS1_KING, true, true, true, -1, false},     {NPC_BOSS_MOB, true, true, true, 1, true},
        {NPC_BOSS_KING, true, false, false, -1, false},    {NPC_BOSS_MOB, false, false, false, -1, false},
    };
    for (const Case& c : cases) {
        KXNpc* npc = place(c.type);
        npc->setEnemy(c.hasEnemy ? hero() : nullptr);
        npc->setIsAutoMove(c.autoMove);
        npc->setIsInBigSkillMode(c.bigSkillMode);
        // The running flag is derived from the type, so that -1 always goes with no skill running.
        npc->setIsInBigSkill(c.skillType >= 0);
        npc->setBossSkillType(c.skillType);
        EXPECT_EQ(npc->shouldBeMoveWithMap(), c.moves) << c.type << " skill " << c.skillType;
        npc->removeFromParent(true);
    }
}

TEST_F(KXNpcMotionTest, AnEnemyFallsUnderItsOwnGravityOnlyWhileItMovesByItself) {
    // The two enemies are of the same kind and at the same height, and gravity is switched on for
    // both, so automatic movement is the only thing that sets them apart.
    KXNpc* falling = place(NPC_PET1_MOB, {600, 400});
    KXNpc* figure = place(NPC_PET1_MOB, {700, 400});
    for (KXNpc* npc : {falling, figure})
        npc->setIsIgnoreGravity(false);
    figure->setIsAutoMove(false);
    frames(10);
    EXPECT_LT(falling->getPositionY(), 400);
    EXPECT_LT(falling->getSpeed(), 0);
    EXPECT_FLOAT_EQ(figure->getPositionY(), 400);
    EXPECT_FLOAT_EQ(figure->getSpeed(), 0);
}

// Both are far beyond the left edge. A monster there is given up, but a boss must survive it,
// because it can be pushed or jump a long way back.
TEST_F(KXNpcMotionTest, ABossIsRecycledOnlyOnceRemovedAMonsterAlsoOffTheLeftEdge) {
    KXNpc* boss = place(NPC_BOSS_KING, {-500, 120});
    KXNpc* monster = place(NPC_BOSS_MOB, {-500, 120});
    EXPECT_FALSE(boss->shouldBeRecycle());
    EXPECT_TRUE(monster->shouldBeRecycle());
    boss->setIsRemove(true);
    EXPECT_TRUE(boss->shouldBeRecycle());
}

TEST_F(KXNpcMotionTest, AGapIsCrossedWithOneJumpAndAMoveByItsWidth) {
    KXBox* gap = KXBox::createBox(BOX_BLANK);
    ASSERT_NE(gap, nullptr);
    gap->setContentSize(stage::Size(150, 50));
    world()->addChild(gap);
    // Measured from the box and not taken as 150, since the crossing goes by the gap's width as it
    // is placed in the world.
    const float width = gap->boundingBox().width();

    for (int runWay : {0, 1}) {
        SCOPED_TRACE(runWay);
        KXNpc* npc = place(NPC_BOSS_MOB, {600, 120});
        npc->setRunWay(runWay);
        // Starting a crossing uses exactly one random number.
        script({0.5});
        EXPECT_TRUE(npc->collideWithRoadGap(gap));
        EXPECT_EQ(scriptedLeft(), 0u);
        EXPECT_FLOAT_EQ(npc->getSpeed(), 900);
        EXPECT_FALSE(npc->getIsOnLand());
        // Contact with the gap goes on for many frames, so while a crossing runs further contact
        // is refused; otherwise each frame would add another jump and another move.
        EXPECT_FALSE(npc->collideWithRoadGap(gap));
        runUntil(sinceStart + 0.6 + 2 * kFrame);
        // Way 1 crosses to the right and way 0 to the left, each by one gap width. The half point
        // of tolerance covers the timed move's last step.
        EXPECT_NEAR(npc->getPositionX(), 600 + (runWay == 1 ? width : -width), 0.5);
        // Once the move has ended the enemy can cross again, so the block is lifted and not
        // permanent.
        EXPECT_TRUE(npc->collideWithRoadGap(gap));
        npc->removeFromParent(true);
    }
}

TEST_F(KXNpcMotionTest, ARightWayMonsterWalksAlongAndNeitherSeeksNorStrikes) {
    KXNpc* npc = place(NPC_BOSS_MOB, {300, 120});
    // Kept from before the change, so the mirrored drawing is checked against this kind's own
    // sign.
    const float facing = npc->getArmature()->getScaleX();
    npc->changeToRightWay();
    EXPECT_FLOAT_EQ(npc->getSpeedScale(), -0.4f);
    EXPECT_EQ(npc->getRunWay(), 1);
    EXPECT_FLOAT_EQ(npc->getArmature()->getScaleX(), -facing);
    // 50 away and to the left: an ordinary monster of this kind would take him and strike at once.
    placeHero({250, 120});
    frames(5);
    EXPECT_EQ(npc->getEnemy(), nullptr);
    EXPECT_NE(npc->getNpcState(), NPC_STATE_ATTACK);
    EXPECT_FLOAT_EQ(npc->getSpeedScale(), -0.4f);
}

TEST_F(KXNpcMotionTest, LeavingPlayTakesTheEnemyOutAndStopsItsTimers) {
    // The reference keeps the enemy alive after it loses its parent; without it the checks below
    // could read a destroyed object.
    stage::RefPtr<KXNpc> npc = place(NPC_BOSS_KING);
    npc->noParent();
    EXPECT_EQ(npc->getParent(), nullptr);
    EXPECT_TRUE(npc->getIsRemove());
    EXPECT_FALSE(npc->isScheduled(&KXNpc::updateForFightLogic));
    EXPECT_FALSE(npc->isScheduled(&KXNpc::updateForSkill));
    // Frames run on with the enemy out of the world, so a timer or action left behind would get
    // its chance to fire.
    frames(3);
}

// The called monster must be both in the map's list and in the world. One without the other would
// be drawn but not managed, or managed but not seen.
TEST_F(KXNpcMotionTest, ABossCallsItsMonsterInAtTheRightOfTheScreen) {
    KXNpc* boss = place(NPC_MONSTER1_KING);
    const std::size_t before = map()->getNpcArray()->count();
    boss->showEnemy(NPC_MONSTER1_MOB);
    ASSERT_EQ(map()->getNpcArray()->count(), before + 1);
    KXNpc* called = map()->getNpcArray()->last();
    EXPECT_EQ(called->getNpcType(), NPC_MONSTER1_MOB);
    EXPECT_EQ(called->getPosition(), Vec2(850, 300));
    EXPECT_EQ(called->getParent(), world());
}

}  // namespace
