// The hero's attacks: the combo by normal-attack level and its 1.0 s window, the
// air attack, the dash paid with hit points, the special attack's two parts, the
// hits on road objects and enemies, and enemy shots taken or struck back.

#include <cctype>
#include <cmath>
#include <string>

#include "actors/HeroAttackTable.h"
#include "actors/KXActorActionFixture.h"
#include "actors/SkillId.h"
#include "world/ZQComboLayer.h"

namespace heroacttest {
namespace {

// A damage label: the prefix, then one digit.
bool isDamageLabel(const std::string& text, const std::string& prefix) {
    return text.size() == prefix.size() + 1 && text.compare(0, prefix.size(), prefix) == 0 &&
           std::isdigit(static_cast<unsigned char>(text.back())) != 0;
}

class KXActorActionAttackTest : public KXActorActionFixture {
protected:
    void SetUp() override {
        KXActorActionFixture::SetUp();
        standingHero();
        // He stays where he is, whatever the attacks' forward moves.
        hero()->setIsIgnoreGravity(true);
        hero()->setIsInProtected(false);
        sinceStart = 0;
    }

    // Until the attack movement has ended (at most 1 s).
    void untilTheMovementEnds() {
        ASSERT_TRUE(framesUntil([] { return !hero()->getIsAttack(); }, 1.0));
    }

    // A crate of `hp` hit points in the reach of every attack. It lets the hero
    // pass through and is not broken by his touch, so that only the attack's
    // hits act on it.
    KXBox* crateInReach(int hp) {
        const stage::Rect body = hero()->boundingBox();
        KXBox* crate = addBox(BOX_CRATE, stage::Vec2(body.getMinX() + 60, body.getMinY() + 40));
        crate->setHp(hp);
        crate->setIsPervious(true);
        crate->setIsCanBeDestroyed(false);
        return crate;
    }

    static int comboCount() { return control()->getComboLayer()->getCount(); }
};

TEST_F(KXActorActionAttackTest, TheComboFollowsTheNormalAttackLevel) {
    struct Case {
        int level;
        std::vector<int> steps;
    };
    for (const Case& c : {Case{4, {ATTACK_1, ATTACK_2, ATTACK_1, ATTACK_2, ATTACK_1}},
                          Case{7, {ATTACK_1, ATTACK_2, ATTACK_3, ATTACK_1}},
                          Case{10, {ATTACK_1, ATTACK_2, ATTACK_3, ATTACK_4}}}) {
        SCOPED_TRACE(c.level);
        hero()->setAttackNormalLevel(c.level);
        for (int step : c.steps) {
            // Each tap after the movement ended, within 1.0 s of the step's start.
            untilTheMovementEnds();
            hero()->attack();
            EXPECT_EQ(hero()->getAttackState(), step);
            EXPECT_TRUE(hero()->getIsAttack());
            EXPECT_EQ(movement(), heroAttack(step).movement);
        }
        untilTheMovementEnds();
        // Let the window close before the next level's series.
        ASSERT_TRUE(framesUntil([] { return hero()->getAttackState() == ATTACK_NONE; }, 1.0));
    }
}

TEST_F(KXActorActionAttackTest, AfterTheFourthStepTheButtonWaitsForTheWindowToClose) {
    hero()->setAttackNormalLevel(10);
    for (int i = 0; i < 3; ++i) {
        untilTheMovementEnds();
        hero()->attack();
    }
    untilTheMovementEnds();
    hero()->attack();
    ASSERT_EQ(hero()->getAttackState(), ATTACK_4);
    const double fourthStep = sinceStart;
    untilTheMovementEnds();
    hero()->attack();
    EXPECT_FALSE(hero()->getIsAttack());
    EXPECT_EQ(hero()->getAttackState(), ATTACK_4);
    // The combo closes in the first frame in which the timer passes 1.0 s.
    ASSERT_TRUE(framesUntil([] { return hero()->getAttackState() == ATTACK_NONE; }, 1.0));
    EXPECT_GT(sinceStart - fourthStep, 1.0);
    EXPECT_LT(sinceStart - fourthStep, 1.0 + 2 * kFrame);
    hero()->attack();
    EXPECT_EQ(hero()->getAttackState(), ATTACK_1);
}

TEST_F(KXActorActionAttackTest, ATapWhileTheMovementPlaysIsLostExceptTheFirstStep) {
    hero()->attack();
    frames(5);
    hero()->attack();
    EXPECT_EQ(hero()->getAttackState(), ATTACK_1);
    EXPECT_GT(hero()->getArmature()->getAnimation()->getCurrentFrameIndex(), 0);
    // From ATTACK_NONE the first step starts at once, even over a playing movement.
    hero()->setAttackState(ATTACK_NONE);
    hero()->attack();
    EXPECT_EQ(hero()->getAttackState(), ATTACK_1);
    EXPECT_EQ(hero()->getArmature()->getAnimation()->getCurrentFrameIndex(), 0);
}

TEST_F(KXActorActionAttackTest, InTheJumpStateTheAirAttackTakesTheJumpsAFallingRunnerKeepsThem) {
    struct Case {
        int state;
        bool transformed;
        int attack;
        bool canJump;
    };
    for (const Case& c :
         {Case{HERO_JUMP, false, ATTACK_2, false}, Case{HERO_JUMP, true, ATTACK_JUMP, false},
          Case{HERO_RUN, false, ATTACK_1, true}, Case{HERO_ATTACK_END, false, ATTACK_1, true}}) {
        SCOPED_TRACE(c.state * 10 + c.transformed);
        if (c.transformed) {
            ASSERT_TRUE(hero()->changeSuperMan());
        }
        hero()->setIsOnLand(false);
        hero()->setActorState(c.state);
        hero()->setAttackState(ATTACK_NONE);
        hero()->attack();
        EXPECT_EQ(hero()->getAttackState(), c.attack);
        EXPECT_EQ(hero()->getActorState(), HERO_ATTACK);
        hero()->setSpeed(123);
        hero()->jump(0, false);
        EXPECT_EQ(hero()->getSpeed() != 123, c.canJump);
        untilTheMovementEnds();
        hero()->jump(500, true);
        hero()->setSpeed(0);
        hero()->setAttackState(ATTACK_NONE);
    }
}

TEST_F(KXActorActionAttackTest, TheDashIsPaidWithHitPointsBeforeAnyGate) {
    hero()->setHpMax(100);
    struct Case {
        int hp;
        int hpAfter;
        bool dashes;
    };
    for (const Case& c : {Case{5, 5, false}, Case{6, 1, true}}) {
        SCOPED_TRACE(c.hp);
        hero()->setHp(c.hp);
        hero()->setPositionX(250);
        hero()->attackXX();
        EXPECT_EQ(hero()->getHp(), c.hpAfter);
        EXPECT_EQ(hero()->getAttackState(), c.dashes ? ATTACK_XX : ATTACK_NONE);
        if (!c.dashes) continue;
        EXPECT_FALSE(hero()->isCanBeControl());
        EXPECT_TRUE(hero()->getIsProtected());
        runUntil(sinceStart + 0.15);
        EXPECT_FLOAT_EQ(hero()->getPositionX(), 700);
    }
    // The price is paid before the state gate is asked (the touch layer asks first).
    untilTheMovementEnds();
    hero()->setActorState(HERO_DIZZY);
    hero()->setHp(50);
    hero()->attackXX();
    EXPECT_EQ(hero()->getHp(), 45);
    EXPECT_EQ(hero()->getActorState(), HERO_DIZZY);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_XX);
}

TEST_F(KXActorActionAttackTest, TheSpecialAttackIsTheStrongFormsAndItsSecondPartStrikesAgain) {
    hero()->setIsGatherPower(true);
    hero()->attackXXX();
    EXPECT_EQ(hero()->getAttackState(), ATTACK_NONE);
    EXPECT_TRUE(hero()->getIsGatherPower());

    ASSERT_TRUE(hero()->changeSuperMan());
    hero()->gatherPowerStart();
    KXBox* crate = crateInReach(10000);
    hero()->attackXXX();
    EXPECT_FALSE(hero()->getIsGatherPower());
    EXPECT_EQ(hero()->getAttackState(), ATTACK_XXX_1);
    EXPECT_EQ(movement(), "attack_X_1");
    // The frame event "attack_X_2" starts the second part.
    ASSERT_TRUE(framesUntil([] { return hero()->getAttackState() == ATTACK_XXX_2; }, 1.0));
    EXPECT_EQ(movement(), "attack_X_2");
    untilTheMovementEnds();
    EXPECT_EQ(crate->getHp(), 10000 - 2 * hero()->getAttackValueXXX());
}

TEST_F(KXActorActionAttackTest, AnAttackStrikesEachObjectOnceAndSkipsTheUnbreakableAndTheRemoved) {
    KXBox* crate = crateInReach(1000);
    KXBox* unbreakable = crateInReach(-1);
    KXBox* removed = crateInReach(1000);
    removed->remove();
    const int combo = comboCount();
    hero()->attack();
    untilTheMovementEnds();
    EXPECT_EQ(crate->getHp(), 1000 - 43);
    EXPECT_EQ(unbreakable->getHp(), -1);
    EXPECT_EQ(removed->getHp(), 1000);
    EXPECT_EQ(comboCount(), combo + 1);
    int damageLabels = 0;
    for (const std::string& text : labelTexts())
        damageLabels += isDamageLabel(text, "-43");
    EXPECT_EQ(damageLabels, 1);

    // A blow that empties an object breaks it.
    KXBox* weak = crateInReach(10);
    runUntil(sinceStart + 1.1);
    hero()->attack();
    frames(2);
    EXPECT_TRUE(weak->getIsRemove());
}

TEST_F(KXActorActionAttackTest, TheDamageLabelShowsTenTimesTheDamagePlusADigit) {
    hero()->setAttackValue1(12);
    crateInReach(1000);
    hero()->attack();
    frames(2);
    int shown = 0;
    for (const std::string& text : labelTexts())
        shown += isDamageLabel(text, "-12");
    EXPECT_EQ(shown, 1);
}

TEST_F(KXActorActionAttackTest, EnemiesTakeTheAttacksDamageWithKnockBackButNotInTheBattleAxe) {
    for (bool battleAxe : {false, true}) {
        SCOPED_TRACE(battleAxe);
        const stage::Rect body = hero()->boundingBox();
        KXNpc* monster = addEnemy(0, stage::Vec2(body.getMinX() + 60, body.getMidY()));
        const int hp = monster->getHp();
        hero()->setCurrentBigSkill(battleAxe ? SKILL_BATTLEAX : SKILL_NONE);
        hero()->setAttackState(ATTACK_NONE);
        hero()->attack();
        frames(3);
        EXPECT_EQ(monster->getHp(), battleAxe ? hp : hp - 43);
        untilTheMovementEnds();
        monster->removeFromParent(true);
        map()->getNpcArray()->removeAll();
    }
}

TEST_F(KXActorActionAttackTest, AShotCostsARestingHeroFivePercentAnAttackingOneStrikesItBack) {
    hero()->setHpMax(110);
    hero()->setHp(110);
    KXBox* ball = KXBox::createBox(BOX_LIGHT_BALL);
    ball->setPosition(hero()->getPosition());
    control()->addChild(ball);
    EXPECT_TRUE(hero()->collideWithBullet(ball));
    EXPECT_EQ(hero()->getHp(), 105);

    hero()->setIsInProtected(false);
    hero()->setActorState(HERO_RUN);
    hero()->attack();
    ball->setAttackAim(1);
    ball->setIsIgnoreGravity(true);
    ball->setIsCanBeHitBack(true);
    EXPECT_FALSE(hero()->collideWithBullet(ball));
    EXPECT_EQ(hero()->getHp(), 105);
    EXPECT_EQ(ball->getAttackAim(), 0);
    EXPECT_EQ(ball->getAttackValue(), 43);
    EXPECT_FALSE(ball->getIsIgnoreGravity());
    EXPECT_FLOAT_EQ(std::abs(ball->getSpeedScale()), 1.6f);

    // A shot that cannot be struck back hits even an attacking hero.
    ball->setIsCanBeHitBack(false);
    EXPECT_TRUE(hero()->collideWithBullet(ball));
    EXPECT_EQ(hero()->getHp(), 100);
}

}  // namespace
}  // namespace heroacttest
