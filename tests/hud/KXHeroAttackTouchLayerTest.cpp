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
        runUntil(3.0);
        // The road stands still under him, so that he stays on it.
        map()->setIsMapStop(true);
    }

    static long calls(const char* name) { return hero()->calls().count(name); }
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
    EXPECT_EQ(calls("attack"), 0);
    tap(1, 700, 200);
    EXPECT_EQ(calls("attack"), 1);
    EXPECT_EQ(calls("gatherPowerStop"), 1);
    EXPECT_EQ(calls("gatherPowerStart"), 0);
    // No second jump came from the attack tap.
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 850);
}

TEST_F(KXHeroAttackTouchLayerTest, JumpAndAttackTogetherDash) {
    touchBegan(1, 100, 200);
    EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
    touchBegan(2, 700, 200);
    EXPECT_EQ(calls("attack"), 1);
    EXPECT_EQ(calls("attackXX"), 1);
    touchEnded(2, 700, 200);
    touchEnded(1, 100, 200);
    runUntil(sinceStart + 2);
    EXPECT_EQ(calls("gatherPowerStart"), 0);
    EXPECT_EQ(calls("attackXXX"), 0);
}

TEST_F(KXHeroAttackTouchLayerTest, AHeldAttackGathersPowerAndALongHoldFiresTheChargedAttack) {
    struct Case {
        double seconds;
        bool onLand;
        bool gathers;
        bool charged;
    };
    for (const Case& c : {Case{0.1, true, false, false}, Case{0.3, true, true, false},
                          Case{1.6, true, true, true}, Case{1.6, false, false, false}}) {
        SCOPED_TRACE(c.seconds * 10 + c.onLand);
        hero()->calls().clear();
        if (!c.onLand) {
            // Held up in the air.
            hero()->setIsIgnoreGravity(true);
            hero()->setPositionY(hero()->getPositionY() + 200);
        }
        hold(1, 700, c.seconds);
        ASSERT_EQ(hero()->getIsOnLand(), c.onLand);
        touchEnded(1, 700, 200);
        EXPECT_EQ(calls("gatherPowerStart"), c.gathers ? 1 : 0);
        EXPECT_EQ(calls("attackXXX"), c.charged ? 1 : 0);
        EXPECT_EQ(calls("gatherPowerStop"), 1);
        EXPECT_FALSE(hero()->getIsGatherPower());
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
        hero()->calls().clear();
        hero()->setActorState(c.state);
        hero()->setIsInBigSkill(c.bigSkill);
        hud()->setIsPause(c.paused);
        const float speed = hero()->getSpeed();
        tap(1, 100, 200);
        tap(1, 700, 200);
        EXPECT_EQ(calls("attack"), 0);
        EXPECT_EQ(hero()->getActorState(), c.state);
        EXPECT_FLOAT_EQ(hero()->getSpeed(), speed);
    }
}

TEST_F(KXHeroAttackTouchLayerTest, UnderATouchLockedHudNoTouchReachesTheHero) {
    hud()->setIsTouchLock(true);
    const int state = hero()->getActorState();
    tap(1, 100, 200);
    tap(1, 700, 200);
    EXPECT_EQ(calls("attack"), 0);
    EXPECT_EQ(hero()->getActorState(), state);
}

}  // namespace
