// The enemies' fight tick: the fall back from a gap, the boss's warned planes,
// helpers and skills, each kind's step with its random draws in the written
// order, the type-9 boss's big skill and spikes, and the aimed shot.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actors/KXNpcFixture.h"

namespace {

using npctest::KXNpcFixture;
using stage::Vec2;

class KXNpcFightTest : public KXNpcFixture {
protected:
    // An enemy that has the hero, at a height of the world; its ticks come only
    // from the test, so every draw is scripted.
    KXNpc* fighter(int type, float y = 100) {
        KXNpc* npc = place(type, {600, y});
        npc->setEnemy(hero());
        npc->unschedule(&KXNpc::updateForFightLogic);
        return npc;
    }

    // The hero's hit points lost to one call; the hero is unprotected and full
    // first, with more than any blow takes.
    int heroLoss(const std::function<void()>& strike) {
        hero()->setIsInProtected(false);
        hero()->setHpMax(1000000);
        hero()->setHp(hero()->getHpMax());
        const int before = hero()->getHp();
        strike();
        return before - hero()->getHp();
    }
};

TEST_F(KXNpcFightTest, AnEnemyThatFellIntoAGapComesBackEvenWithoutTheHero) {
    KXNpc* npc = place(NPC_PET1_MOB, {300, -401});
    npc->setSpeed(-500);
    npc->updateForFightLogic(1.0f);
    EXPECT_EQ(npc->getPosition(), Vec2(650, 250));
    EXPECT_FLOAT_EQ(npc->getSpeed(), 0);

    // A scripted figure does nothing at all.
    npc->setPosition(300, -401);
    npc->setIsAutoAttack(false);
    npc->updateForFightLogic(1.0f);
    EXPECT_EQ(npc->getPosition(), Vec2(300, -401));
}

TEST_F(KXNpcFightTest, TheTickComesEverySecondTheFirstOneSecondAfterTheEnemyEntered) {
    KXNpc* npc = place(NPC_PET1_MOB, {300, -401});
    const double entered = sinceStart;
    while (npc->getPositionY() < 0 && sinceStart < entered + 2)
        frames(1);
    EXPECT_NEAR(sinceStart - entered, 1.0, kFrame + 1e-3);
    npc->setPosition(300, -401);
    const double first = sinceStart;
    while (npc->getPositionY() < 0 && sinceStart < first + 2)
        frames(1);
    EXPECT_NEAR(sinceStart - first, 1.0, kFrame + 1e-3);
}

TEST_F(KXNpcFightTest, WithoutTheHeroTheTickDrawsNothingAndTheSkillTimerStands) {
    KXNpc* boss = place(NPC_BOSS_KING);
    script({0.1, 0.9, 0.1, 0.1});
    for (int i = 0; i < 10; ++i)
        boss->updateForFightLogic(1.0f);
    EXPECT_EQ(scriptedLeft(), 4u);
    EXPECT_FLOAT_EQ(boss->getSpeed(), 0);

    // With the hero, the tick counts from 0: no skill draw at its first second.
    boss->setEnemy(hero());
    boss->updateForFightLogic(1.0f);
    EXPECT_EQ(scriptedLeft(), 1u);
}

TEST_F(KXNpcFightTest, ABossFirstDrawsForASkillAtTheFifthTickAndTakesItBelowItsHealth) {
    KXNpc* boss = fighter(NPC_BOSS_KING);
    // Ticks 1 to 4: plane, helper (the second draw only when the first passes), jump.
    for (int tick = 1; tick <= 4; ++tick) {
        script({0.1, 0.9, 0.1});
        boss->updateForFightLogic(1.0f);
        ASSERT_EQ(scriptedLeft(), 0u) << tick;
    }
    // Tick 5 (5 > 4): the skill draw comes before the jump; at full hit points no
    // draw in [0, 1) is above 1.
    script({0.1, 0.9, 0.99, 0.1});
    boss->updateForFightLogic(1.0f);
    EXPECT_EQ(scriptedLeft(), 0u);
    EXPECT_FALSE(boss->getIsInBigSkill());
}

TEST_F(KXNpcFightTest, AHurtBossTakesItsSkillOnADrawAboveItsHealthOrTheFloor) {
    KXNpc* boss = fighter(NPC_BOSS_KING);
    for (int tick = 1; tick <= 4; ++tick) {
        script({0.1, 0.9, 0.1});
        boss->updateForFightLogic(1.0f);
    }
    // Hurt to a fifth: the chance floor is 0.3, so 0.31 starts the skill.
    boss->setHp(boss->getHpMax() / 5);
    script({0.1, 0.1, 0.31, 0.1});
    boss->updateForFightLogic(1.0f);
    EXPECT_EQ(scriptedLeft(), 0u);
    EXPECT_TRUE(boss->getIsInBigSkill());
    EXPECT_EQ(boss->getBossSkillType(), 0);
}

TEST_F(KXNpcFightTest, ABossCallsForHelpTheMoreOftenTheMoreItIsHurt) {
    struct Case {
        float health;
        std::vector<double> draws;  // plane, helper, helper's second
        int called;
    } cases[] = {
        {1.0f, {0.1, 0.999999}, 0},  // never above 1
        {0.5f, {0.1, 0.6, 0.4}, 1},
        {0.5f, {0.1, 0.6, 0.5}, 0},
        {0.5f, {0.1, 0.4}, 0},
    };
    for (const Case& c : cases) {
        KXNpc* boss = fighter(NPC_MONSTER2_KING);
        boss->setHp(static_cast<int>(boss->getHpMax() * c.health));
        const std::size_t before = map()->getNpcArray()->count();
        for (double r : c.draws)
            stage::GameRandom::get().pushScriptedUnit(r);
        // The type-13 step after it: lunge 0.1, jump 0.1.
        script({0.1, 0.1});
        boss->updateForFightLogic(1.0f);
        EXPECT_EQ(scriptedLeft(), 0u) << c.health;
        ASSERT_EQ(map()->getNpcArray()->count(), before + c.called);
        if (c.called == 1) {
            EXPECT_EQ(map()->getNpcArray()->last()->getNpcType(), NPC_MONSTER2_MOB);
        }
        boss->removeFromParent(true);
    }
}

TEST_F(KXNpcFightTest, EachKindTakesItsStepWithItsDrawsInTheWrittenOrder) {
    // Bosses at full hit points first draw 0.1 (no plane) and 0.9 (no helper).
    struct Case {
        int type;
        float y;  // the enemy's height in the world
        std::vector<double> draws;
        float speed;  // after the tick (hover and jumps)
        const char* movement;
    } cases[] = {
        {NPC_BOSS_MOB, 100, {}, 0, "run"},
        {NPC_BOSS_KING, 100, {0.1, 0.9, 0.4}, 300, "run"},
        {NPC_BOSS_KING, 100, {0.1, 0.9, 0.3}, 0, "run"},
        {NPC_MONSTER3_MOB, 100, {}, 0, "run"},
        {NPC_MONSTER3_KING, 100, {0.1, 0.9, 0.4}, 200, "run"},
        {NPC_PET1_MOB, 100, {}, 250, "run"},
        {NPC_PET1_MOB, 300, {}, 150, "run"},
        {NPC_PET1_MOB, 420, {}, 0, "run"},
        {NPC_PET1_KING, 100, {0.1, 0.9, 0.1, 0.1}, 300, "run"},
        {NPC_PET2_MOB, 300, {}, 150, "run"},
        {NPC_PET2_KING, 100, {0.1, 0.9, 0.1, 0.1}, 300, "run"},
        {NPC_BOSS1_MOB, 100, {}, 250, "run"},
        {NPC_BOSS1_MOB, 200, {}, 150, "run"},
        {NPC_BOSS1_MOB, 420, {}, 0, "run"},
        {NPC_BOSS1_KING, 100, {0.1, 0.9, 0.1, 0.1, 0.1}, 200, "run"},
        {NPC_BOSS1_KING, 300, {0.1, 0.9, 0.1, 0.1, 0.1}, 100, "run"},
        {NPC_MONSTER1_MOB, 100, {}, 0, "run"},
        {NPC_MONSTER1_KING, 100, {0.1, 0.9, 0.1, 0.6}, 300, "run"},
        {NPC_MONSTER2_MOB, 100, {}, 0, "run"},
        {NPC_MONSTER4_MOB, 100, {0.5}, 250, "attack"},
        {NPC_MONSTER4_MOB, 100, {0.4}, 250, "run"},
        {NPC_MONSTER4_KING, 100, {0.1, 0.9, 0.1, 0.6}, 300, "attack"},
        {NPC_MONSTER5_MOB, 100, {0.5}, 300, "attack"},
        {NPC_MONSTER5_KING, 100, {0.1, 0.9, 0.1, 0.7}, 300, "attack"},
        {NPC_MONSTER5_KING, 100, {0.1, 0.9, 0.1, 0.6}, 300, "run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.y);
        KXNpc* npc = fighter(c.type, c.y);
        npc->setSpeed(0);
        for (double r : c.draws)
            stage::GameRandom::get().pushScriptedUnit(r);
        npc->updateForFightLogic(1.0f);
        EXPECT_EQ(scriptedLeft(), 0u);
        EXPECT_FLOAT_EQ(npc->getSpeed(), c.speed);
        EXPECT_EQ(movementOf(npc), c.movement);
        // A played movement leaves the state alone.
        EXPECT_EQ(npc->getNpcState(), NPC_STATE_RUN);
        npc->removeFromParent(true);
        stage::GameRandom::get().clearScript();
    }
}

TEST_F(KXNpcFightTest, TheType13BossJumpsOnlyFromTheGround) {
    for (bool onLand : {true, false}) {
        KXNpc* boss = fighter(NPC_MONSTER2_KING);
        boss->setIsOnLand(onLand);
        script({0.1, 0.9, 0.1, 0.4});
        boss->updateForFightLogic(1.0f);
        EXPECT_FLOAT_EQ(boss->getSpeed(), onLand ? 200 : 0) << onLand;
        boss->removeFromParent(true);
    }
}

TEST_F(KXNpcFightTest, TheFlyingType9BossCallsInItsMonsterOnItsLastDraw) {
    KXNpc* boss = fighter(NPC_BOSS1_KING);
    const std::size_t before = map()->getNpcArray()->count();
    script({0.1, 0.9, 0.1, 0.1, 0.71});
    boss->updateForFightLogic(1.0f);
    EXPECT_EQ(scriptedLeft(), 0u);
    ASSERT_EQ(map()->getNpcArray()->count(), before + 1);
    EXPECT_EQ(map()->getNpcArray()->last()->getNpcType(), NPC_BOSS1_MOB);
}

TEST_F(KXNpcFightTest, OnFootTheType9BossChoosesItsBigSkillOrTheSpikes) {
    struct Case {
        std::vector<double> draws;  // after plane and helper
        bool bigSkill, spikes;
    } cases[] = {
        {{0.1, 0.81}, true, false},
        {{0.1, 0.8, 0.81}, false, true},
        {{0.1, 0.8, 0.8}, false, false},
    };
    for (const Case& c : cases) {
        KXNpc* boss = fighter(NPC_BOSS1_KING);
        boss->setGravity(3500);
        script({0.1, 0.9});
        for (double r : c.draws)
            stage::GameRandom::get().pushScriptedUnit(r);
        boss->updateForFightLogic(1.0f);
        EXPECT_EQ(scriptedLeft(), 0u);
        EXPECT_EQ(boss->getIsInBigSkillMode(), c.bigSkill);
        if (c.bigSkill) {
            EXPECT_FLOAT_EQ(boss->getPositionX(), 730);
            EXPECT_EQ(movementOf(boss), "attack_0");
        }
        if (c.spikes) {
            EXPECT_EQ(movementOf(boss), "attack_1");
        }
        EXPECT_EQ(boss->getNpcState(), c.bigSkill || c.spikes ? NPC_STATE_ATTACK : NPC_STATE_RUN);

        // While the big skill runs the boss decides nothing more.
        if (c.bigSkill) {
            script({0.1, 0.9});
            boss->updateForFightLogic(1.0f);
            EXPECT_EQ(scriptedLeft(), 0u);
            EXPECT_FLOAT_EQ(boss->getPositionX(), 730);
        }
        boss->removeFromParent(true);
    }
}

TEST_F(KXNpcFightTest, TheBigSkillEndsWithItsMovementInTheIdleState) {
    KXNpc* boss = fighter(NPC_BOSS1_KING, 170);
    boss->setGravity(3500);
    placeHero({250, 450});  // out of the blow and of its reach
    boss->showBigSkill();
    EXPECT_TRUE(boss->getIsInBigSkillMode());
    EXPECT_FALSE(boss->shouldBeMoveWithMap());
    // "attack_0" lasts 0.83 s at the enemy's speed.
    runUntil(sinceStart + 0.9);
    EXPECT_FALSE(boss->getIsInBigSkillMode());
    EXPECT_EQ(boss->getNpcState(), NPC_STATE_STAND);
}

TEST_F(KXNpcFightTest, TheBigSkillHurtsOnlyAHeroNearItsImpactOnTheGround) {
    KXNpc* boss = fighter(NPC_BOSS1_KING, 170);  // AttackRange 350
    hero()->setLevel(1);
    struct Case {
        Vec2 heroAt;
        bool hit;
    } cases[] = {
        {{264, 75}, true},  {{264 + 349, 75}, true}, {{264 + 351, 75}, false},
        {{264, 100}, true}, {{264, 101}, false},     {{264 - 200, 100}, true},
    };
    for (const Case& c : cases) {
        placeHero(c.heroAt);
        script({0.5});
        const int loss = heroLoss([&] { boss->showBigSkillCallBackForHit(); });
        EXPECT_EQ(loss, c.hit ? boss->getAttackValue(3500) : 0) << c.heroAt.x << ", " << c.heroAt.y;
        EXPECT_EQ(scriptedLeft(), c.hit ? 0u : 1u);
        stage::GameRandom::get().clearScript();
        EXPECT_EQ(boss->getPosition(), Vec2(600, 170));
        frames(90);
    }
}

TEST_F(KXNpcFightTest, TheSpikesHurtOnlyAHeroWhoseFeetAreBelow155) {
    KXNpc* boss = fighter(NPC_BOSS1_KING, 170);
    const float halfHeight = hero()->getPositionY() - hero()->getBottomPos().y;
    for (float feet : {154.0f, 155.0f, 80.0f}) {
        placeHero({300, feet + halfHeight});
        script({0.25});
        const int loss = heroLoss([&] { boss->showSpikesCallBack(); });
        EXPECT_EQ(loss, feet < 155 ? boss->getAttackValue(350) : 0) << feet;
        EXPECT_EQ(boss->getNpcState(), NPC_STATE_STAND);
        stage::GameRandom::get().clearScript();
        frames(90);
    }
}

TEST_F(KXNpcFightTest, AnAimedShotFliesFiveLegsThroughTheHeroAndIsRemoved) {
    KXNpc* boss = fighter(NPC_PET1_KING, 300);
    placeHero({250, 120});
    const std::size_t before = map()->getBulletArray()->count();
    boss->showNomalBomb(BOX_LIGHT_BALL);
    ASSERT_EQ(map()->getBulletArray()->count(), before + 1);
    stage::RefPtr<KXBox> shot = map()->getBulletArray()->last();
    EXPECT_EQ(shot->getType(), BOX_LIGHT_BALL);
    EXPECT_FLOAT_EQ(shot->getSpeedScale(), 0);
    EXPECT_FALSE(shot->getMoveWithMap());
    EXPECT_EQ(shot->getAttackValue(), boss->getAttackValue(0));

    const Vec2 from = shot->getWorldPos(Vec2());
    const Vec2 to = hero()->getParent()->convertToWorldSpace(hero()->getBottomPos());
    const double legSeconds = (to - from).length() / 750.0;
    const double fired = sinceStart;
    // Through the hero's point after one leg (within two frames' flight).
    runUntil(fired + legSeconds + kFrame);
    EXPECT_NEAR(shot->getWorldPos(Vec2()).x, to.x, 2 * 750 * kFrame);
    runUntil(fired + 4.5 * legSeconds);
    EXPECT_FALSE(shot->getIsRemove());
    runUntil(fired + 5 * legSeconds + 2 * kFrame);
    EXPECT_TRUE(shot->getIsRemove());
}

TEST_F(KXNpcFightTest, TheGreenLightIsBoundToItsBossAndStrikesWithItsOwnDamage) {
    KXNpc* boss = fighter(NPC_MONSTER3_KING, 170);
    hero()->setLevel(1);
    script({0.5});
    boss->showGreenLight();
    stage::RefPtr<KXBox> light = map()->getBulletArray()->last();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->getType(), BOX_GREEN_LIGHT);
    EXPECT_EQ(light->getAimNode(), boss);
    EXPECT_EQ(light->getAttackValue(), boss->getAttackValue(400));
    EXPECT_FALSE(light->getIsCanBeDestroyed());
    EXPECT_FALSE(light->getIsCanBeHitBack());
    EXPECT_FLOAT_EQ(light->getScale(), 0.6f);
    EXPECT_EQ(light->getPosition(), Vec2(550, 130));
}

// The known hazard: the light outlives its boss; the level lets go of it and the hero's flash skips it.
TEST_F(KXNpcFightTest, AGreenLightWhoseBossLeftPlayBlinksNobody) {
    KXNpc* boss = fighter(NPC_MONSTER3_KING, 170);
    map()->getNpcArray()->append(boss);
    boss->showGreenLight();
    stage::RefPtr<KXBox> light = map()->getBulletArray()->last();
    ASSERT_TRUE(light);
    boss->setHp(0);
    map()->resumeTimersAndActions();
    frames(3);
    // The boss died and the level took it out of play, unbinding its light.
    EXPECT_FALSE(map()->getNpcArray()->contains(boss));
    EXPECT_EQ(light->getAimNode(), nullptr);
    // The light strikes: the hero's flash finds no boss to blink and shows no head tip.
    hero()->setIsInProtected(false);
    hero()->beHit(-light->getAttackValue(), light.get());
    frames(3);
    EXPECT_FALSE(hero()->isTipsShow(0));
}

TEST_F(KXNpcFightTest, AnOngoingSkillEndsWhenTheHeroCannotBeControlledExceptTheType9Boss) {
    struct Case {
        int type;
        bool heroFlies;
        bool ends;
    } cases[] = {
        {NPC_BOSS_KING, true, true},   {NPC_MONSTER3_KING, true, true}, {NPC_MONSTER5_KING, true, true},
        {NPC_BOSS_KING, false, false}, {NPC_BOSS1_KING, true, false},
    };
    for (const Case& c : cases) {
        KXNpc* boss = fighter(c.type);
        boss->setIsInBigSkill(true);
        boss->setBossSkillType(0);
        hero()->setActorState(c.heroFlies ? HERO_FLY : HERO_RUN);
        boss->updateForSkill(kFrame);
        EXPECT_EQ(!boss->getIsInBigSkill(), c.ends) << c.type;
        boss->removeFromParent(true);
    }
    hero()->setActorState(HERO_RUN);
}

}  // namespace
