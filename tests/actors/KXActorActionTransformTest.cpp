// The hero's strong form: the change into it, the cut-scene's end, the countdown
// (and what holds it), the return with the hit points he had, gathering power,
// and a death or relive inside the 0.1 s of the return.

#include "actors/KXActorActionFixture.h"
#include "hud/KXGameHud.h"
#include "stage/core/Director.h"
#include "stage/media/ParticleSystem.h"
#include "stage/skeletal/ArmatureDataManager.h"

namespace heroacttest {
namespace {

// Changes the hero into the strong form and back, and checks that hit points, power, attack value,
// armature and HUD heads change together. The change stores his hit points and fills the power,
// updateForChangeTime drains it, and at zero the return starts: the normal values come back at
// once, the normal armature 0.1 s later. Tests call transformFrom to start the clock at the
// change, so runUntil times are seconds of countdown. Some steps are called directly where waiting
// for the countdown would add nothing.
class KXActorActionTransformTest : public KXActorActionFixture {
protected:
    static std::string armatureName() {
        stage::Armature* armature = hero()->getArmature();
        return armature != nullptr ? armature->getArmatureName() : std::string();
    }

    // Gives the first particle system among his children, or null if he has none.
    static stage::ParticleSystem* gatherEffect() {
        for (stage::Node* child : hero()->getChildren())
            if (auto* particles = dynamic_cast<stage::ParticleSystem*>(child)) return particles;
        return nullptr;
    }

    // Transformed from `hp` of 300, at t = 0 of the countdown.
    void transformFrom(int hp) {
        // The points must be set before the change, which keeps them in getHpPre and then fills
        // him up to 400.
        hero()->setHp(hp);
        ASSERT_TRUE(hero()->changeSuperMan());
        sinceStart = 0;
    }
};

TEST_F(KXActorActionTransformTest, TheChangeWorksOnceAndTakesTheStrongFormsValues) {
    standingHero();
    runTask(TASK_SUPER_MAN);
    hero()->setHp(120);
    EXPECT_TRUE(hero()->changeSuperMan());
    EXPECT_EQ(taskSteps(TASK_SUPER_MAN), 1);
    EXPECT_TRUE(hero()->getIsSuperMan());
    EXPECT_EQ(armatureName(), "boy1_bs");
    EXPECT_FLOAT_EQ(hero()->getArmature()->getScale(), 0.5f);
    EXPECT_EQ(hero()->getHpPre(), 120);
    EXPECT_EQ(hero()->getHp(), 400);
    EXPECT_EQ(hero()->getHpMax(), 400);
    EXPECT_EQ(hero()->getAttackValue1(), 82);
    // At 15 a second, 330 of power lasts 22 s, the length the timing tests below rely on.
    EXPECT_FLOAT_EQ(hero()->getPower(), 330);
    EXPECT_FLOAT_EQ(hero()->getRemainChangeTimePercent(), 100);
    EXPECT_EQ(hud()->calls().last("updateHeroHead")[0], 1);
    EXPECT_EQ(hud()->calls().last("updateRoadActorHead")[0], 1);

    // A second change is refused and changes nothing.
    hero()->setHp(250);
    // The pointer is kept to prove that the refused change leaves the very same armature in place
    // instead of building an equal one.
    stage::Armature* armature = hero()->getArmature();
    EXPECT_FALSE(hero()->changeSuperMan());
    EXPECT_EQ(taskSteps(TASK_SUPER_MAN), 1);
    EXPECT_EQ(hero()->getHp(), 250);
    EXPECT_EQ(hero()->getHpPre(), 120);
    EXPECT_EQ(hero()->getArmature(), armature);
    EXPECT_EQ(hud()->calls().count("updateHeroHead"), 1);
}

TEST_F(KXActorActionTransformTest, TheFormLastsPowerOverFifteenSecondsAndGivesBackTheHitPointsHeHad) {
    standingHero();
    transformFrom(120);
    // Half of the 22 s. One frame is worth about 0.065 percent, so the tolerance allows roughly
    // three frames.
    runUntil(11.0);
    EXPECT_NEAR(hero()->getRemainChangeTimePercent(), 50, 0.2);
    // What he takes while transformed does not count after the return.
    hero()->setHp(37);
    runUntil(21.95);
    EXPECT_TRUE(hero()->getIsSuperMan());
    EXPECT_EQ(hero()->getHpMax(), 400);

    // Just inside the 0.1 s between the two halves of the return, which starts at 22 s.
    runUntil(22.03);
    // The return has begun: the normal form's values, the hit points of before.
    EXPECT_EQ(hero()->getHp(), 120);
    EXPECT_EQ(hero()->getHpMax(), 300);
    EXPECT_FLOAT_EQ(hero()->getPower(), 0);
    EXPECT_EQ(hud()->calls().last("updateHeroHead")[0], 0);
    // The mend: no 0/0 while the form still shows.
    EXPECT_TRUE(hero()->getIsSuperMan());
    EXPECT_FLOAT_EQ(hero()->getRemainChangeTimePercent(), 0);

    // The delayed half, due at about 22.1 s, has now run and changed the armature, its scale and
    // the flag.
    runUntil(22.2);
    EXPECT_FALSE(hero()->getIsSuperMan());
    EXPECT_EQ(armatureName(), "boy1");
    EXPECT_FLOAT_EQ(hero()->getArmature()->getScale(), 0.4f);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    EXPECT_EQ(hero()->getHp(), 120);
    EXPECT_EQ(hud()->calls().last("updateRoadActorHead")[0], 0);
    EXPECT_EQ(hud()->calls().count("normalBodyModeHud"), 1);
    EXPECT_FLOAT_EQ(hero()->getRemainChangeTimePercent(), 0);
}

TEST_F(KXActorActionTransformTest, TheCountdownStandsWhileHeFliesRidesOrHasNoHitPoints) {
    standingHero();
    transformFrom(300);
    struct Case {
        const char* what;
        void (KXActor::*set)(bool);
        int hp;
    };
    // The first three rows hold the countdown by a flag and the fourth by zero hit points; only
    // the last row lets it run.
    for (const Case& c :
         {Case{"flying", &KXActor::setIsFlying, 300}, Case{"motorbike", &KXActor::setIsInCar, 300},
          Case{"plane", &KXActor::setIsInPlane, 300}, Case{"no hit points", nullptr, 0},
          Case{"running", nullptr, 300}}) {
        SCOPED_TRACE(c.what);
        const float before = hero()->getRemainChangeTimePercent();
        hero()->setHp(c.hp);
        if (c.set != nullptr) (hero()->*c.set)(true);
        // 2.2 s at 15 a second use up 33 of 330, exactly 10 percent. The call is made directly, so
        // no frame can drain the power as well or react to the flag just set.
        hero()->updateForChangeTime(2.2f);
        const bool counts = c.set == nullptr && c.hp > 0;
        EXPECT_NEAR(hero()->getRemainChangeTimePercent(), counts ? before - 10 : before, 1e-3);
        // Taken back before the next row, or one flag would hide whether the next one works.
        if (c.set != nullptr) (hero()->*c.set)(false);
    }
}

TEST_F(KXActorActionTransformTest, AFourteenSecondFlightMovesTheReturnToThirtySixAndAHalfSeconds) {
    standingHero();
    transformFrom(300);
    hero()->fly(14, true);
    // The flight is still on shortly before 14.5 s and has cost him nothing. The full 22 s follow
    // it, which gives 36.5 s for the return.
    runUntil(14.4);
    EXPECT_TRUE(hero()->getIsFlying());
    EXPECT_NEAR(hero()->getRemainChangeTimePercent(), 100, 0.1);
    runUntil(36.4);
    EXPECT_FALSE(hero()->getIsFlying());
    EXPECT_EQ(hero()->getHpMax(), 400);
    runUntil(36.6);
    EXPECT_EQ(hero()->getHpMax(), 300);
}

TEST_F(KXActorActionTransformTest, TimeOutInABigSkillReturnsInTheFirstFrameAfterIt) {
    standingHero();
    transformFrom(200);
    hero()->setIsInBigSkill(true);
    // One second after the power ran out: the return is put off while the skill flag is set, not
    // lost.
    runUntil(23.0);
    EXPECT_TRUE(hero()->getIsSuperMan());
    EXPECT_EQ(hero()->getHpMax(), 400);
    hero()->setIsInBigSkill(false);
    frames(1);
    EXPECT_EQ(hero()->getHpMax(), 300);
    EXPECT_EQ(hero()->getHp(), 200);
}

TEST_F(KXActorActionTransformTest, TheCutSceneEndTakesTheControlsDimsAndPausesTheMapUntilItsMovementEnds) {
    standingHero();
    // The strong form has to come first, as the cut-scene's movement is played on its armature.
    ASSERT_TRUE(hero()->changeSuperMan());
    hero()->changeSuperManOver();
    EXPECT_TRUE(hero()->getIsIgnoreGravity());
    EXPECT_FLOAT_EQ(hero()->getSpeed(), 0);
    EXPECT_EQ(hero()->getActorState(), HERO_ATTACK);
    EXPECT_EQ(movement(), "bs_ac");
    EXPECT_TRUE(hero()->getIsInBigSkill());
    EXPECT_FALSE(hero()->isCanBeControl());
    stage::Node* overlay = map()->getChildByTag(100);
    EXPECT_FLOAT_EQ(overlay->getScale(), 1.5f);
    EXPECT_TRUE(director().getScheduler().isTargetPaused(map()));
    runUntil(sinceStart + 0.25);
    EXPECT_EQ(overlay->getOpacity(), 170);

    // "bs_ac" lasts 40 frames at 60 a second, played 1.2 times as fast.
    ASSERT_TRUE(framesUntil([] { return !hero()->getIsInBigSkill(); }, 1.0));
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    EXPECT_FALSE(hero()->getIsIgnoreGravity());
    EXPECT_FALSE(director().getScheduler().isTargetPaused(map()));
    runUntil(sinceStart + 0.35);
    EXPECT_EQ(overlay->getOpacity(), 0);
}

// A form whose armature isn't loaded leaves the hero without one: the run goes
// on, and nothing reads the armature the change took away.
TEST_F(KXActorActionTransformTest, AChangeToAFormWhoseArmatureIsMissingLeavesTheHeroWithoutOne) {
    standingHero();
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::get();
    struct Case {
        const char* file;
        bool transformed;
    };
    for (const Case& c :
         {Case{"armature/boy1_bs.ExportJson", true}, Case{"armature/boy1.ExportJson", false}}) {
        SCOPED_TRACE(c.file);
        // Dropped while the other form is shown.
        if (!c.transformed) {
            // The change is made while both forms are loaded; removing the normal one afterwards
            // makes the way back the step that finds nothing.
            ASSERT_TRUE(hero()->changeSuperMan());
        }
        armatures.removeArmatureFileInfo(c.file);
        if (c.transformed) {
            ASSERT_TRUE(hero()->changeSuperMan());
        } else {
            hero()->changeToNomal();
            // The armature is exchanged 0.1 s after the call, so the result can only be read after
            // that.
            runUntil(sinceStart + 0.15);
        }
        EXPECT_EQ(hero()->getIsSuperMan(), c.transformed);
        EXPECT_EQ(hero()->getArmature(), nullptr);
        // A hit, its protection and a second of collisions with no armature.
        const int hp = hero()->getHp();
        // Damage is passed as a negative number, and there is no attacker to name.
        hero()->beHit(-10, nullptr);
        frames(70);
        EXPECT_EQ(hero()->getHp(), hp - 10);
        EXPECT_FALSE(hero()->getIsInProtected());

        // Loaded again, the next change builds it.
        armatures.addArmatureFileInfo(c.file);
        // In this row he is already in the normal form but has no armature. Only a change rebuilds
        // one, so he goes to the strong form first and then back with the other row.
        if (!c.transformed) {
            ASSERT_TRUE(hero()->changeSuperMan());
            EXPECT_EQ(armatureName(), "boy1_bs");
        }
        hero()->changeToNomal();
        runUntil(sinceStart + 0.15);
        EXPECT_FALSE(hero()->getIsSuperMan());
        EXPECT_EQ(armatureName(), "boy1");
        calmHero();
        standingHero();
    }
}

TEST_F(KXActorActionTransformTest, OnlyTheStrongFormGathersPower) {
    standingHero();
    for (bool transformed : {false, true}) {
        SCOPED_TRACE(transformed);
        if (transformed) {
            ASSERT_TRUE(hero()->changeSuperMan());
        }
        const int sounds = soundPlays(SOUND_GATHER_POWER);
        hero()->gatherPowerStart();
        frames(1);
        EXPECT_EQ(hero()->getIsGatherPower(), transformed);
        EXPECT_EQ(soundPlays(SOUND_GATHER_POWER), sounds + (transformed ? 1 : 0));
        // The effect exists in both forms, even when gathering is refused; only its activity tells
        // the two apart.
        ASSERT_NE(gatherEffect(), nullptr);
        EXPECT_EQ(gatherEffect()->isActive(), transformed);
        // Also called in the normal form, where nothing was started, and must leave everything
        // off.
        hero()->gatherPowerStop();
        EXPECT_FALSE(hero()->getIsGatherPower());
        EXPECT_FALSE(gatherEffect()->isActive());
    }
}

// The mend: death and relive stop the hero's actions, the pending 0.1 s with them.
class KXActorActionReturnTest : public KXActorActionTransformTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(KXActorActionReturnTest, ADeathOrReliveInsideTheReturnStillEndsInTheNormalForm) {
    const bool relive = GetParam();
    standingHero();
    transformFrom(150);
    // Starts the return at once instead of waiting out the 22 s.
    hero()->changeCallback();
    // Half of the 0.1 s, so the exchange of the armature is still pending when he dies or is
    // relived.
    runUntil(0.05);
    ASSERT_TRUE(hero()->getIsSuperMan());
    if (relive)
        hero()->relive();
    else
        hero()->death();
    // No frame has run since the call, so death and relive must finish the return themselves.
    EXPECT_FALSE(hero()->getIsSuperMan());
    EXPECT_EQ(armatureName(), "boy1");
    EXPECT_EQ(hero()->getHpMax(), 300);
    EXPECT_EQ(hero()->getAttackValue1(), 43);
    // The return is not run a second time.
    const long returns = hud()->calls().count("normalBodyModeHud");
    EXPECT_EQ(returns, 1);
    // Well past the 0.1 s: a pending exchange that survived would raise the count to two.
    runUntil(0.3);
    EXPECT_EQ(hud()->calls().count("normalBodyModeHud"), returns);
    // After a relive the form can be taken again.
    if (relive) {
        EXPECT_TRUE(hero()->changeSuperMan());
    }
}

// False runs the death and true the relive.
INSTANTIATE_TEST_SUITE_P(DeathAndRelive, KXActorActionReturnTest, ::testing::Values(false, true));

}  // namespace
}  // namespace heroacttest
