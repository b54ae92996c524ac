// The jump and attack touch layer under the HUD: which touches become which of
// the hero's moves, and when touches do nothing.

#include "hud/KXHeroAttackTouchLayer.h"

#include <gtest/gtest.h>

#include "world/RunSceneFixture.h"

namespace {

class KXHeroAttackTouchLayerTest : public runscene::RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        startRun();
        // The road stands still under him, so that he comes down on the start
        // road after his flight in (2.5 s and a hop) and stays on it.
        map()->setIsMapStop(true);
        runUntil(3.5);
    }

    void hold(int finger, float x, double seconds) {
        touchBegan(finger, x, 200);
        runUntil(sinceStart + seconds);
    }
};

TEST_F(KXHeroAttackTouchLayerTest, TheLeftHalfJumpsAndTheRightHalfAttacks) {
    ASSERT_TRUE(hero()->getIsOnLand());
    // A tap jump from the ground: jump(0, false) takes off at the hero's jump speed.
    tap(1, 100, 200);
    EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 850);
    EXPECT_FALSE(hero()->getIsOnLand());
    EXPECT_EQ(hero()->getAttackState(), ATTACK_NONE);
    // An attack tap: the combo's step, in the air the normal hero's second one.
    tap(1, 700, 200);
    EXPECT_EQ(hero()->getActorState(), HERO_ATTACK);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_2);
    EXPECT_FALSE(hero()->getIsGatherPower());
    // No second jump came from the attack tap.
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 850);
}

TEST_F(KXHeroAttackTouchLayerTest, JumpAndAttackTogetherDash) {
    touchBegan(1, 100, 200);
    EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
    const int hp = hero()->getHp();
    const int cost = static_cast<int>(hero()->getHpMax() * 0.05);
    ASSERT_GT(cost, 0);
    touchBegan(2, 700, 200);
    // The attack step, then the dash that costs a twentieth of his hit points.
    EXPECT_EQ(hero()->getAttackState(), ATTACK_XX);
    EXPECT_EQ(hero()->getHp(), hp - cost);
    touchEnded(2, 700, 200);
    touchEnded(1, 100, 200);
    for (int i = 0; i < 2 * 70; ++i) {
        frames(1);
        ASSERT_FALSE(hero()->getIsGatherPower());
        ASSERT_NE(hero()->getAttackState(), ATTACK_XXX_1);
    }
}

TEST_F(KXHeroAttackTouchLayerTest, AHeldAttackGathersPowerAndALongHoldFiresTheChargedAttack) {
    // Only the transformed hero gathers power.
    hero()->setIsSuperMan(true);
    struct Case {
        double seconds;
        bool onLand;
        bool gathers;
        bool charged;
    };
    for (const Case& c : {Case{0.1, true, false, false}, Case{0.3, true, true, false},
                          Case{1.6, true, true, true}, Case{1.6, false, false, false}}) {
        SCOPED_TRACE(c.seconds * 10 + c.onLand);
        // Each hold starts from a running hero (the previous case's attack is over).
        hero()->setActorState(HERO_RUN);
        hero()->setAttackState(ATTACK_NONE);
        if (!c.onLand) {
            // Held up in the air.
            hero()->setIsIgnoreGravity(true);
            hero()->setPositionY(hero()->getPositionY() + 200);
        }
        hold(1, 700, c.seconds);
        ASSERT_EQ(hero()->getIsOnLand(), c.onLand);
        EXPECT_EQ(hero()->getIsGatherPower(), c.gathers);
        touchEnded(1, 700, 200);
        // The release stops the gathering; after a long hold it fires the charged attack.
        EXPECT_FALSE(hero()->getIsGatherPower());
        EXPECT_EQ(hero()->getAttackState() == ATTACK_XXX_1, c.charged);
    }
}

TEST_F(KXHeroAttackTouchLayerTest, NothingActsWhileTheHeroCannotBeControlledOrTheHudIsPaused) {
    struct Case {
        int state;
        bool bigSkill;
        bool paused;
    };
    for (const Case& c :
         {Case{HERO_DIZZY, false, false}, Case{HERO_FROZEN, false, false}, Case{HERO_FLY, false, false},
          Case{HERO_RUN, true, false}, Case{HERO_RUN, false, true}}) {
        SCOPED_TRACE(c.state);
        hero()->setActorState(c.state);
        hero()->setAttackState(ATTACK_NONE);
        hero()->setIsInBigSkill(c.bigSkill);
        hud()->setIsPause(c.paused);
        const float speed = hero()->getSpeed();
        tap(1, 100, 200);
        tap(1, 700, 200);
        EXPECT_EQ(hero()->getAttackState(), ATTACK_NONE);
        EXPECT_EQ(hero()->getActorState(), c.state);
        EXPECT_FLOAT_EQ(hero()->getSpeed(), speed);
    }
}

TEST_F(KXHeroAttackTouchLayerTest, UnderATouchLockedHudNoTouchReachesTheHero) {
    hud()->setIsTouchLock(true);
    const int state = hero()->getActorState();
    tap(1, 100, 200);
    tap(1, 700, 200);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_NONE);
    EXPECT_EQ(hero()->getActorState(), state);
}

}  // namespace
