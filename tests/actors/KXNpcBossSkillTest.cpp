// The boss skills from start to end: the common frame (starts, a second start,
// bossSkillEnd and the actions of the skill tag), each family's timeline with its
// hazards and draws, hits and the hero's state cutting a skill, the lunge and the
// fight tick's bombs, and a boss that leaves play with its green light in flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "actors/BossAndPetFixture.h"
#include "stage/actions/Actions.h"
#include "stage/base/Ref.h"

namespace {

using pettest::BossAndPetFixture;
using stage::Vec2;

using SkillStart = void (KXNpc::*)();

class KXNpcBossSkillTest : public BossAndPetFixture {
protected:
    // A hero who survives every strike of a test and is not protected yet.
    void SetUp() override {
        BossAndPetFixture::SetUp();
        hero()->setIsInProtected(false);
        hero()->setHpMax(100000);
        hero()->setHp(100000);
    }

    static int heroLost() { return hero()->getHpMax() - hero()->getHp(); }

    // The hero's feet on a line (his position is his centre).
    static void setHeroBottom(float y) {
        hero()->setPositionY(y + hero()->getPositionY() - hero()->getBottomPos().y);
    }

    // Frames until the skill is over; its length in seconds, or -1.
    double untilSkillEnds(const KXNpc* npc, double limit = 12) {
        return waitFor([npc] { return !npc->getIsInBigSkill(); }, limit);
    }

    // At the resting spot, from where it falls again once the skill is over.
    static void expectAtRest(const KXNpc* npc) {
        EXPECT_FLOAT_EQ(npc->getPositionX(), 700);
        EXPECT_NEAR(npc->getPositionY(), 170, 1);
    }

    static std::vector<Vec2> positionsOf(const std::vector<KXBox*>& boxes) {
        std::vector<Vec2> at;
        for (const KXBox* box : boxes)
            at.push_back(box->getPosition());
        return at;
    }
};

// ----- The common frame ------------------------------------------------------------------

struct StartCase {
    int type;
    SkillStart start;
    int skillType;
    bool stopsLunge;
};

const StartCase kStarts[] = {
    {NPC_BOSS_KING, &KXNpc::boss1SkillStart, 0, false},
    {NPC_MONSTER3_KING, &KXNpc::boss2SkillStart, 1, false},
    {NPC_PET1_KING, &KXNpc::boss3SkillStart, 2, true},
    {NPC_PET2_KING, &KXNpc::boss4SkillStart, 3, true},
    {NPC_MONSTER1_KING, &KXNpc::boss5SkillStart, 4, true},
    {NPC_MONSTER2_KING, &KXNpc::boss6SkillStart, 5, true},
    {NPC_MONSTER4_KING, &KXNpc::boss8SkillStart, 6, true},
    {NPC_MONSTER5_KING, &KXNpc::boss9SkillStart, 7, true},
};

TEST_F(KXNpcBossSkillTest, AStartMarksItsSkillASecondChangesNothingAndTheEndRestsTheBoss) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.type);
        KXNpc* npc = boss(c.type, {600, 170});
        npc->goOn(100, 5.0f);
        ASSERT_NE(npc->getActionByTag(KXNpc::kLungeActionTag), nullptr);

        (npc->*c.start)();
        EXPECT_TRUE(npc->getIsInBigSkill());
        EXPECT_EQ(npc->getBossSkillType(), c.skillType);
        EXPECT_EQ(npc->getActionByTag(KXNpc::kLungeActionTag) == nullptr, c.stopsLunge);

        // No second sequence and no new place.
        npc->stopActionByTag(KXNpc::kLungeActionTag);
        npc->setPosition(500, 200);
        const std::size_t own = npc->getNumberOfRunningActions();
        const std::size_t body = npc->getArmature()->getNumberOfRunningActions();
        (npc->*c.start)();
        EXPECT_EQ(npc->getPosition(), Vec2(500, 200));
        EXPECT_EQ(npc->getNumberOfRunningActions(), own);
        EXPECT_EQ(npc->getArmature()->getNumberOfRunningActions(), body);
        EXPECT_EQ(npc->getBossSkillType(), c.skillType);

        npc->getArmature()->setColor(stage::Color3B(255, 100, 100));
        npc->getArmature()->setOpacity(0);
        npc->getArmature()->setVisible(false);
        npc->setSpeed(300);
        npc->bossSkillEnd();
        EXPECT_FALSE(npc->getIsInBigSkill());
        EXPECT_EQ(npc->getBossSkillType(), -1);
        EXPECT_EQ(npc->getPosition(), Vec2(700, 170));
        EXPECT_EQ(npc->getNpcState(), NPC_STATE_RUN);
        EXPECT_EQ(movementOf(npc), "run");
        EXPECT_EQ(npc->getArmature()->getColor(), stage::Color3B::white());
        EXPECT_EQ(npc->getArmature()->getOpacity(), 255);
        EXPECT_TRUE(npc->getArmature()->isVisible());
        EXPECT_FALSE(skillActionsRun(npc));
        EXPECT_FALSE(npc->getIsIgnoreGravity());
        EXPECT_FLOAT_EQ(npc->getSpeed(), 0);
        map()->removeNpc(npc);
    }
}

TEST_F(KXNpcBossSkillTest, ABossWithoutABodyStartsNoSkillAndFightsOn) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.type);
        KXNpc* npc = boss(c.type, {600, 170});
        stage::Armature* body = npc->getArmature();
        npc->setArmature(nullptr);
        clearLog();
        (npc->*c.start)();
        EXPECT_FALSE(npc->getIsInBigSkill());
        EXPECT_EQ(npc->getBossSkillType(), -1);
        EXPECT_EQ(npc->getPosition(), Vec2(600, 170));
        EXPECT_TRUE(logged("no armature: no skill"));
        npc->setArmature(body);
        map()->removeNpc(npc);
    }
}

TEST_F(KXNpcBossSkillTest, TheEndStopsEveryActionOfTheSkillTagOnBothNodesAndNothingElse) {
    KXNpc* npc = boss(NPC_MONSTER1_KING);
    npc->boss5SkillStart();
    for (stage::Node* node : {static_cast<stage::Node*>(npc), static_cast<stage::Node*>(npc->getArmature())})
        for (int i = 0; i < 2; ++i) {
            stage::Action* extra = stage::DelayTime::create(10);
            extra->setTag(KXNpc::kBossSkillActionTag);
            node->runAction(extra);
        }
    stage::Action* other = npc->runAction(stage::DelayTime::create(10));
    other->setTag(77);
    npc->bossSkillEnd();
    EXPECT_FALSE(skillActionsRun(npc));
    EXPECT_NE(npc->getActionByTag(77), nullptr);
}

TEST_F(KXNpcBossSkillTest, TheLightBallLeavesWithTheSkillAndAMissingBallIsNoMatter) {
    KXNpc* npc = boss(NPC_PET1_KING);
    const std::size_t children = npc->getChildrenCount();
    // Ended before "big_ball": there is no ball to take.
    npc->boss3SkillStart();
    npc->bossSkillEnd();
    EXPECT_EQ(npc->getChildrenCount(), children);

    npc->boss3SkillStart();
    npc->boss3ShowBigBall();
    ASSERT_NE(npc->getChildByTag(KXNpc::kSkillChildTag), nullptr);
    npc->bossSkillEnd();
    EXPECT_EQ(npc->getChildByTag(KXNpc::kSkillChildTag), nullptr);
    EXPECT_EQ(npc->getChildrenCount(), children);
}

TEST_F(KXNpcBossSkillTest, TheNextSkillIsMoreThanFourTicksAwayFromTheEnd) {
    KXNpc* npc = boss(NPC_BOSS_KING);
    // A fifth of its hit points: plane 0.1 (no), helper 0.1 (not above 0.2, no
    // second draw), then the skill draw from the fifth tick, then the jump 0.1.
    npc->setHp(npc->getHpMax() / 5);
    for (int tick = 1; tick <= 4; ++tick) {
        script({0.1, 0.1, 0.1});
        npc->updateForFightLogic(1.0f);
    }
    script({0.1, 0.1, 0.9, 0.1});
    npc->updateForFightLogic(1.0f);
    ASSERT_TRUE(npc->getIsInBigSkill());
    npc->bossSkillEnd();
    script({0.1, 0.1, 0.9, 0.1});
    npc->updateForFightLogic(1.0f);
    EXPECT_EQ(scriptedLeft(), 1u);
    EXPECT_FALSE(npc->getIsInBigSkill());
}

// ----- Boss 1: jump slam -----------------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheJumpSlamWalksJumpsFlashesStrikesTheLowestRoadAndEnds) {
    struct Case {
        float heroBottom;
        bool struck;
    } cases[] = {{154, true}, {155, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroBottom);
        setHeroBottom(c.heroBottom);
        hero()->setHp(hero()->getHpMax());
        hero()->setIsInProtected(false);
        KXNpc* npc = boss(NPC_BOSS_KING, {650, 200});
        npc->boss1SkillStart();
        EXPECT_EQ(npc->getPosition(), Vec2(700, 170));
        EXPECT_FLOAT_EQ(npc->getSpeedScale(), -0.35f);

        const double walk = waitFor([npc] { return movementOf(npc) == "jump"; }, 3);
        EXPECT_NEAR(walk, 1.5, kTolerance);
        bool flashed = false;
        // The slam's draw 0.5 (av(200)), then the hero's damage label.
        script({0.5, 0.5});
        const double jump = waitFor(
            [&] {
                flashed = flashed || npc->getArmature()->getColor() == stage::Color3B(255, 100, 100);
                return npc->getArmature()->getAnimation()->isComplete();
            },
            2);
        // "jump": 40 frames at 60 per second, played 1.2 times faster.
        EXPECT_NEAR(jump, 40.0 / 72, kTolerance);
        EXPECT_TRUE(flashed);
        EXPECT_EQ(heroLost(), c.struck ? npc->getAttackValue(200) : 0);
        EXPECT_EQ(scriptedLeft(), c.struck ? 0u : 2u);
        EXPECT_NEAR(untilSkillEnds(npc), 0.5, kTolerance);
        stage::GameRandom::get().clearScript();
        map()->removeNpc(npc);
    }
}

// ----- Boss 2: green light, blink and dash ----------------------------------------------------

TEST_F(KXNpcBossSkillTest, WithoutAHeadTipTheGreenLightSkillEndsAfterTwoSecondsWithoutADash) {
    KXNpc* npc = boss(NPC_MONSTER3_KING, {650, 200});
    npc->boss2SkillStart();
    EXPECT_EQ(npc->getPosition(), Vec2(700, 170));
    EXPECT_EQ(npc->getArmature()->getOpacity(), 255);
    frames(1);
    EXPECT_EQ(movementOf(npc), "attack_2");

    const double light = waitFor([] { return !shotsOf(BOX_GREEN_LIGHT).empty(); }, 1);
    EXPECT_NEAR(light, 24.0 / 72, kTolerance);
    EXPECT_EQ(shotsOf(BOX_GREEN_LIGHT).front()->getAimNode(), npc);
    EXPECT_EQ(movementOf(npc), "attack_1");

    float leftmost = npc->getPositionX();
    const double judged = waitFor(
        [&] {
            leftmost = std::min(leftmost, npc->getPositionX());
            return !npc->getIsInBigSkill();
        },
        3);
    EXPECT_NEAR(judged, 2.0, kTolerance);
    EXPECT_FLOAT_EQ(leftmost, 700);
}

// The hero's hit handling calls the blink when the light strikes him, also
// after the skill ended: the light outlives its skill, its living owner answers.
TEST_F(KXNpcBossSkillTest, TheBlinkReplacesTheJudgementThenTheBossDashesToTheHeroAndBack) {
    for (const bool endedFirst : {false, true}) {
        SCOPED_TRACE(endedFirst);
        KXNpc* npc = boss(NPC_MONSTER3_KING);
        npc->boss2SkillStart();
        waitFor([] { return !shotsOf(BOX_GREEN_LIGHT).empty(); }, 1);
        if (endedFirst) npc->bossSkillEnd();
        npc->setPositionX(720);
        npc->boss2ShowBlink();
        EXPECT_EQ(npc->getPositionX(), 700);
        EXPECT_EQ(npc->getArmature()->getOpacity(), 0);

        int hidden = 0;
        bool wasVisible = true;
        const double blink = waitFor(
            [&] {
                const bool visible = npc->getArmature()->isVisible();
                hidden += wasVisible && !visible;
                wasVisible = visible;
                return movementOf(npc) == "attack_0";
            },
            3);
        EXPECT_NEAR(blink, 1.2, kTolerance);
        EXPECT_EQ(hidden, 12);
        EXPECT_EQ(npc->getArmature()->getOpacity(), 255);
        EXPECT_TRUE(npc->getIsIgnoreGravity());
        // Not moved by the level while it dashes.
        if (!endedFirst) {
            EXPECT_FALSE(npc->shouldBeMoveWithMap());
        }

        // The streak leaves a picture every 0.12 s or so, each fading in 0.25 s.
        // Pictures are told apart by where they were left.
        std::set<int> streak;
        const stage::Layer* lower = registry()->getEffectLayer()->getLowerEffectLayer();
        const double dash = waitFor(
            [&] {
                for (const stage::Node* picture : lower->getChildren())
                    streak.insert(static_cast<int>(std::lround(picture->getPositionX())));
                return npc->getPositionX() <= 200.5f;
            },
            2);
        EXPECT_NEAR(dash, 0.7, kTolerance);
        EXPECT_GE(streak.size(), 4u);
        frames(1);
        EXPECT_FALSE(npc->getIsIgnoreGravity());

        const double back = untilSkillEnds(npc, 2);
        EXPECT_NEAR(back, 0.3, kTolerance);
        if (endedFirst) waitFor([npc] { return !skillActionsRun(npc); }, 2);
        expectAtRest(npc);
        EXPECT_FALSE(npc->getIsInBigSkill());
        map()->removeNpc(npc);
    }
}

// A light that strikes after its skill ended, at a boss that still has the hero
// and does not fall away from him: the boss's own chase would cut the dash short,
// so the blink takes up the skill again and the dash ends like any other.
TEST_F(KXNpcBossSkillTest, ALateLightsDashEndsTheSkillAgainWhenTheBossKeepsTheHero) {
    KXNpc* npc = boss(NPC_MONSTER3_KING);
    npc->setGravity(0);
    npc->boss2SkillStart();
    waitFor([] { return !shotsOf(BOX_GREEN_LIGHT).empty(); }, 1);
    npc->bossSkillEnd();
    hero()->showTipsOnHead(0);
    npc->boss2ShowBlink();
    EXPECT_TRUE(npc->getIsInBigSkill());
    EXPECT_EQ(npc->getBossSkillType(), 1);
    EXPECT_FALSE(npc->shouldBeMoveWithMap());

    const int before = hero()->getHp();
    // The dash's draw 0.5 (av(400)), then the hero's damage label.
    script({0.5, 0.5});
    // Watched for longer than the blink and the dash take.
    const double blinked = sinceStart;
    double over = -1;
    float leftmost = npc->getPositionX();
    waitFor(
        [&] {
            leftmost = std::min(leftmost, npc->getPositionX());
            if (over < 0 && !npc->getIsInBigSkill()) over = sinceStart - blinked;
            return false;
        },
        2.5);
    EXPECT_NEAR(over, 1.2 + 0.7 + 0.3, 2 * kTolerance);
    EXPECT_NEAR(leftmost, 200, 0.5);
    EXPECT_EQ(npc->getEnemy(), hero());
    EXPECT_EQ(before - hero()->getHp(), npc->getAttackValue(400));
    EXPECT_FALSE(hero()->isTipsShow(0));
    EXPECT_FALSE(npc->getIsIgnoreGravity());
    EXPECT_FALSE(skillActionsRun(npc));
    expectAtRest(npc);

    // No streak once the dash is over: the last pictures have faded by now.
    frames(static_cast<int>(0.5 / kFrame));
    EXPECT_EQ(effectsAt(npc->getWorldPos({})), 0);
    map()->removeNpc(npc);
}

TEST_F(KXNpcBossSkillTest, ALightThatStrikesBlinksAtOnceAndTheDashCostsTheTippedHero) {
    KXNpc* npc = boss(NPC_MONSTER3_KING);
    npc->boss2SkillStart();
    waitFor([] { return !shotsOf(BOX_GREEN_LIGHT).empty(); }, 1);
    stage::RefPtr<KXBox> light(shotsOf(BOX_GREEN_LIGHT).front());
    const double struck = sinceStart;
    hero()->collideWithBullet(light.get());
    EXPECT_TRUE(hero()->isTipsShow(0));
    EXPECT_EQ(npc->getArmature()->getOpacity(), 0);

    // His protection from the light's own hit is over by the dash.
    hero()->setIsInProtected(false);
    const int before = hero()->getHp();
    // The dash's draw 0.5 (av(400)), then the hero's damage label.
    script({0.5, 0.5});
    const double dash = waitFor([npc] { return npc->getPositionX() <= 200.5f; }, 3);
    EXPECT_NEAR(dash, 1.2 + 0.7, 2 * kTolerance);
    frames(1);
    EXPECT_EQ(before - hero()->getHp(), npc->getAttackValue(400));
    EXPECT_FALSE(hero()->isTipsShow(0));
    // The 2 s judgement never came: the skill ends with the dash's way back.
    untilSkillEnds(npc, 2);
    EXPECT_NEAR(sinceStart - struck, 1.2 + 0.7 + 0.3, 2 * kTolerance);
}

// ----- Boss 3: light ball and warning signs --------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheLightBallBossRisesAndLaysTwoSignsEveryTwoSecondsUntilItsEnd) {
    hero()->setLevel(1);
    KXNpc* npc = boss(NPC_PET1_KING, {650, 200});
    npc->boss3SkillStart();
    EXPECT_EQ(npc->getPosition(), Vec2(700, 170));
    EXPECT_TRUE(npc->getIsIgnoreGravity());
    // The first pair: x draws 0 and 0.5, attack draws 0.5.
    script({0.0, 0.5, 0.5, 0.5});
    const double ball = waitFor([npc] { return npc->getChildByTag(KXNpc::kSkillChildTag) != nullptr; }, 1);
    const double ballAt = sinceStart;
    EXPECT_NEAR(ball, 20.0 / 72, kTolerance);
    stage::Node* light = npc->getChildByTag(KXNpc::kSkillChildTag);
    EXPECT_EQ(light->getPosition(), Vec2(-40, 120));
    EXPECT_FLOAT_EQ(light->getScale(), 0.1f);
    // The first pair in the next step of the skill's actions.
    EXPECT_LE(waitFor([] { return !boxesOf(BOX_LIGHT_SIGN).empty(); }, 1), kTolerance);
    std::vector<KXBox*> signs = boxesOf(BOX_LIGHT_SIGN);
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(positionsOf(signs), (std::vector<Vec2>{{700, 75}, {850, 75}}));
    EXPECT_EQ(signs[0]->getAttackValue(), npc->getAttackValue(450));

    const double rise = waitFor([npc] { return npc->getPosition() == Vec2(700, 350); }, 1);
    EXPECT_NEAR(ball + rise, 0.7, kTolerance);
    EXPECT_FLOAT_EQ(light->getScale(), 1.0f);

    // Each sign strikes and leaves after 1.5 s, before the next pair: pairs at
    // 0, 2 and 4 s from the ball, the end at 8 s.
    for (int pair = 2; pair <= 3; ++pair) {
        SCOPED_TRACE(pair);
        waitFor([] { return boxesOf(BOX_LIGHT_SIGN).empty(); }, 2);
        waitFor([] { return boxesOf(BOX_LIGHT_SIGN).size() == 2; }, 2);
        EXPECT_NEAR(sinceStart - ballAt, 2.0 * (pair - 1), kTolerance);
        for (const KXBox* sign : boxesOf(BOX_LIGHT_SIGN)) {
            EXPECT_GE(sign->getPositionX(), 700);
            EXPECT_LT(sign->getPositionX(), 1000);
            EXPECT_FLOAT_EQ(sign->getPositionY(), 75);
            EXPECT_GE(sign->getAttackValue(), npc->getAttackValue(300));
            EXPECT_LE(sign->getAttackValue(), npc->getAttackValue(599));
        }
    }
    untilSkillEnds(npc, 5);
    EXPECT_NEAR(sinceStart - ballAt, 8.0, kTolerance);
    EXPECT_EQ(npc->getChildByTag(KXNpc::kSkillChildTag), nullptr);
}

TEST_F(KXNpcBossSkillTest, AHitBreaksTheLightBallSkillAtOnceAndTheBossFlinches) {
    KXNpc* npc = boss(NPC_PET1_KING);
    npc->boss3SkillStart();
    waitFor([npc] { return npc->getChildByTag(KXNpc::kSkillChildTag) != nullptr; }, 1);
    const int hp = npc->getHp();
    npc->beHit(-100, true);
    EXPECT_FALSE(npc->getIsInBigSkill());
    EXPECT_EQ(npc->getChildByTag(KXNpc::kSkillChildTag), nullptr);
    EXPECT_EQ(npc->getHp(), hp - 100);
    EXPECT_EQ(npc->getNpcState(), NPC_STATE_BE_HIT);
    EXPECT_EQ(movementOf(npc), "be_hit");
    // No pair follows.
    waitFor([] { return boxesOf(BOX_LIGHT_SIGN).empty(); }, 2);
    frames(210);
    EXPECT_TRUE(boxesOf(BOX_LIGHT_SIGN).empty());
}

// ----- Bosses 4 and 9: falling ice --------------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheIceBossesGatherThreeTimesAndDropThreeIceBlocksEachTime) {
    struct Case {
        int type;
        SkillStart start;
        double eventSeconds;  // of "attack_1"
    } cases[] = {
        {NPC_PET2_KING, &KXNpc::boss4SkillStart, 20.0 / 72},
        {NPC_MONSTER5_KING, &KXNpc::boss9SkillStart, 20.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        hero()->setLevel(1);
        KXNpc* npc = boss(c.type, {650, 200});
        (npc->*c.start)();
        EXPECT_EQ(npc->getPosition(), Vec2(700, 170));
        EXPECT_TRUE(npc->getIsIgnoreGravity());
        // The first gather at (650, 325); three blocks of attack draw 0.5 and scale draw 0.5.
        script({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
        const double rise = waitFor([npc] { return npc->getPositionX() != 700; }, 2);
        EXPECT_NEAR(rise, 0.7, kTolerance);
        EXPECT_EQ(npc->getPosition(), Vec2(650, 325));
        frames(1);
        EXPECT_EQ(movementOf(npc), "attack_1");

        std::set<KXBox*> seen;
        const double drop = waitFor([] { return boxesOf(BOX_ICE).size() >= 3; }, 1);
        EXPECT_NEAR(drop, c.eventSeconds, kTolerance);
        std::vector<KXBox*> ice = boxesOf(BOX_ICE);
        ASSERT_EQ(ice.size(), 3u);
        const float drifts[] = {-0.9f, 0, 0.9f};
        for (std::size_t i = 0; i < ice.size(); ++i) {
            seen.insert(ice[i]);
            EXPECT_EQ(ice[i]->getPosition(), Vec2(620, 375));
            EXPECT_NEAR(ice[i]->getSpeedScale(), drifts[i], 1e-6);
            EXPECT_EQ(ice[i]->getAttackValue(), npc->getAttackValue(550));
            EXPECT_FLOAT_EQ(ice[i]->getScale(), 0.8f);
            EXPECT_TRUE(ice[i]->getIsCanBeDestroyed());
            EXPECT_FALSE(ice[i]->getIsIgnoreBarrier());
        }

        // Two more gathers, 2 s apart, in their box; the skill ends 2 s after the last.
        const double firstGather = sinceStart - drop;
        std::vector<double> gathers;
        Vec2 last = npc->getPosition();
        const double end = waitFor(
            [&] {
                if (npc->getPosition() != last && npc->getIsInBigSkill()) {
                    last = npc->getPosition();
                    gathers.push_back(sinceStart - firstGather);
                    EXPECT_GE(last.x, 550);
                    EXPECT_LT(last.x, 750);
                    EXPECT_GE(last.y, 250);
                    EXPECT_LT(last.y, 400);
                }
                for (KXBox* block : boxesOf(BOX_ICE))
                    seen.insert(block);
                return !npc->getIsInBigSkill();
            },
            9);
        ASSERT_EQ(gathers.size(), 2u);
        EXPECT_NEAR(gathers[0], 2.0, kTolerance);
        EXPECT_NEAR(gathers[1], 4.0, kTolerance);
        EXPECT_NEAR(sinceStart - firstGather, 8.0, kTolerance);
        EXPECT_GT(end, 0);
        EXPECT_EQ(seen.size(), 9u);
        map()->removeNpc(npc);
        for (KXBox* block : boxesOf(BOX_ICE))
            block->remove();
        stage::GameRandom::get().clearScript();
    }
}

// ----- Boss 5: rolling charge ----------------------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheRollCrossesTheScreenStrikesTheHeroAnywhereLeavesThreeFiresAndEnds) {
    for (const bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected);
        placeHero({100, 300});
        hero()->setHp(hero()->getHpMax());
        hero()->setIsInProtected(isProtected);
        KXNpc* npc = boss(NPC_MONSTER1_KING, {650, 200});
        npc->boss5SkillStart();
        EXPECT_EQ(npc->getPosition(), Vec2(700, 200));
        frames(1);
        EXPECT_EQ(movementOf(npc), "attack_0");
        EXPECT_FALSE(npc->shouldBeMoveWithMap());

        // The hit's draw 0.5 (av(650)), then the damage label's of a struck hero.
        script({0.5, 0.5});
        const double roll = waitFor([npc] { return npc->getPositionX() <= 200.5f; }, 2);
        EXPECT_NEAR(roll, 1.0, kTolerance);
        frames(1);
        // Far from the boss, he pays unless protected.
        EXPECT_EQ(heroLost(), isProtected ? 0 : npc->getAttackValue(650));
        stage::GameRandom::get().clearScript();
        // Two draws per fire: attack 0.5 (av(1300)), scale 0.5.
        script({0.5, 0.5, 0.5, 0.5, 0.5, 0.5});

        std::vector<float> fireX;
        const double back = waitFor(
            [&] {
                const std::vector<KXBox*> fires = boxesOf(BOX_FIRE);
                if (fires.size() > fireX.size()) fireX.push_back(fires.back()->getPositionX());
                return npc->getPositionX() >= 699.5f;
            },
            2);
        EXPECT_NEAR(back, 1.0, kTolerance);
        ASSERT_EQ(boxesOf(BOX_FIRE).size(), 3u);
        ASSERT_EQ(fireX.size(), 3u);
        for (std::size_t i = 0; i < fireX.size(); ++i)
            EXPECT_NEAR(fireX[i], 200 + 150.0f * static_cast<float>(i + 1), 12) << i;
        const KXBox* fire = boxesOf(BOX_FIRE).front();
        EXPECT_EQ(fire->getAttackValue(), npc->getAttackValue(1300));
        EXPECT_FLOAT_EQ(fire->getScale(), 1.3f);
        EXPECT_FLOAT_EQ(fire->getSpeedScale(), 0);
        EXPECT_NEAR(untilSkillEnds(npc, 2), 1.0, kTolerance);
        map()->removeNpc(npc);
        for (KXBox* left : boxesOf(BOX_FIRE))
            left->remove();
    }
}

// ----- Boss 6: hammer and fly-over -------------------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheHammerBossLaysItsHammerFliesOffLeftAndReturnsToItsSpot) {
    hero()->setLevel(1);
    KXNpc* npc = boss(NPC_MONSTER2_KING, {650, 200});
    npc->boss6SkillStart();
    EXPECT_EQ(npc->getPosition(), Vec2(700, 200));
    frames(1);
    EXPECT_EQ(movementOf(npc), "attack_1");
    script({0.5});
    const double thrown = waitFor([] { return !boxesOf(BOX_HAMMER).empty(); }, 1);
    EXPECT_NEAR(thrown, 20.0 / 72, kTolerance);
    const KXBox* hammer = boxesOf(BOX_HAMMER).front();
    EXPECT_EQ(hammer->getPosition(), Vec2(640, 75));
    EXPECT_EQ(hammer->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(hammer->getScale(), npc->getArmature()->getScale());
    EXPECT_EQ(hammer->getAttackValue(), npc->getAttackValue(1800));
    EXPECT_FLOAT_EQ(hammer->getSpeedScale(), 0);
    EXPECT_EQ(movementOf(npc), "fly");

    const double flyOver = waitFor([npc] { return npc->getPositionX() <= -199.5f; }, 2);
    EXPECT_NEAR(flyOver, 1.4, kTolerance);
    EXPECT_NEAR(untilSkillEnds(npc, 2), 1.0, kTolerance);
    expectAtRest(npc);
}

// ----- Boss 8: thorny rattans
// ---------------------------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheRattanBossRisesAndLaysTwoRattansEveryTwoSecondsSixInAll) {
    KXNpc* npc = boss(NPC_MONSTER4_KING, {650, 200});
    npc->boss8SkillStart();
    EXPECT_EQ(npc->getPosition(), Vec2(700, 170));
    frames(1);
    EXPECT_EQ(movementOf(npc), "attack_2");
    const double rise = waitFor([] { return !boxesOf(BOX_RATTAN).empty(); }, 2);
    EXPECT_NEAR(rise, 0.7, kTolerance);
    EXPECT_EQ(npc->getPosition(), Vec2(700, 250));
    EXPECT_EQ(movementOf(npc), "attack_1");

    std::set<KXBox*> seen;
    std::vector<double> pairs;
    const double start = sinceStart;
    const double end = waitFor(
        [&] {
            const std::size_t before = seen.size();
            for (KXBox* rattan : boxesOf(BOX_RATTAN)) {
                if (seen.insert(rattan).second) {
                    EXPECT_FLOAT_EQ(rattan->getPositionY(), 75);
                    EXPECT_GE(rattan->getPositionX(), 700);
                    EXPECT_LT(rattan->getPositionX(), 1000);
                }
            }
            if (seen.size() > before) pairs.push_back(sinceStart - start);
            return !npc->getIsInBigSkill();
        },
        10);
    EXPECT_EQ(seen.size(), 6u);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_NEAR(pairs[1] - pairs[0], 2.0, kTolerance);
    EXPECT_NEAR(pairs[2] - pairs[0], 4.0, kTolerance);
    EXPECT_NEAR(end, 8.0, kTolerance);
}

// ----- Hits and the hero during a skill
// -------------------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, HitsDuringTheOtherSkillsCostHitPointsWithoutAFlinch) {
    for (const StartCase& c : kStarts) {
        if (c.type == NPC_PET1_KING) continue;
        SCOPED_TRACE(c.type);
        KXNpc* npc = boss(c.type);
        (npc->*c.start)();
        const int hp = npc->getHp();
        const int state = npc->getNpcState();
        npc->beHit(-100, true);
        EXPECT_EQ(npc->getHp(), hp - 100);
        EXPECT_TRUE(npc->getIsInBigSkill());
        EXPECT_EQ(npc->getNpcState(), state);
        map()->removeNpc(npc);
    }
}

TEST_F(KXNpcBossSkillTest, ASkillEndsWhenTheHeroCanNoLongerBeControlled) {
    KXNpc* npc = boss(NPC_MONSTER1_KING);
    npc->boss5SkillStart();
    frames(20);
    ASSERT_LT(npc->getPositionX(), 700);
    hero()->setActorState(HERO_FLY);
    frames(1);
    EXPECT_FALSE(npc->getIsInBigSkill());
    expectAtRest(npc);
    hero()->setActorState(HERO_RUN);
    // Nothing of the roll goes on.
    frames(140);
    EXPECT_TRUE(boxesOf(BOX_FIRE).empty());
    EXPECT_EQ(npc->getPositionX(), 700);
}

// ----- The lunge and the bombs of the fight tick
// ----------------------------------------------------------------

TEST_F(KXNpcBossSkillTest, TheLungeReachesTheHeroPlusItsOffsetWaitsAndComesBackOnce) {
    placeHero({250, 120});
    KXNpc* npc = boss(NPC_PET1_KING, {600, 300});
    npc->goOn(200, 1.0f);
    npc->goOn(-100, 0);
    const double reach = waitFor([npc] { return npc->getPositionX() <= 450.5f; }, 2);
    EXPECT_NEAR(reach, 1.0, kTolerance);
    EXPECT_FLOAT_EQ(npc->getPositionY(), 300);
    frames(60);
    EXPECT_NEAR(npc->getPositionX(), 450, 0.5);
    const double back = waitFor([npc] { return npc->getPositionX() >= 599.5f; }, 2);
    EXPECT_NEAR(reach + 60 * kFrame + back, 2.5, kTolerance);
    frames(2);
    EXPECT_EQ(npc->getActionByTag(KXNpc::kLungeActionTag), nullptr);

    // No lunge without the hero.
    npc->setEnemy(nullptr);
    npc->goOn(200, 1.0f);
    EXPECT_EQ(npc->getActionByTag(KXNpc::kLungeActionTag), nullptr);
}

TEST_F(KXNpcBossSkillTest, TheBombsOfTheFightTickTakeTheirKindsValuesAndTheEnemysLook) {
    hero()->setLevel(10);
    const int boostsBefore = effectPlays("sound/boost_panel.ogg");

    KXNpc* pink = boss(NPC_PET2_KING, {600, 300});
    KXBox* collide = pink->showGravityCollideBomb(BOX_PINK_BALL, 0.8f, 0.3f);
    ASSERT_NE(collide, nullptr);
    EXPECT_EQ(collide, shotsOf(BOX_PINK_BALL).back());
    EXPECT_EQ(collide->getPosition(), Vec2(600, 300));
    EXPECT_FLOAT_EQ(collide->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(collide->getSpeedScale(), 0.3f);
    EXPECT_FLOAT_EQ(collide->getGravity(), pink->getGravity());
    EXPECT_EQ(collide->getAttackValue(), pink->getAttackValue(0));
    EXPECT_FALSE(collide->getIsIgnoreGravity());
    EXPECT_FALSE(collide->getIsIgnoreBarrier());
    EXPECT_EQ(collide->getBlendFunc(), pink->getArmature()->getBlendFunc());

    KXNpc* mob = boss(NPC_PET1_MOB, {500, 300});
    mob->setSpeedScale(0.2f);
    mob->showGravityBomb(BOX_LIGHT_BALL);
    ASSERT_FALSE(shotsOf(BOX_LIGHT_BALL).empty());
    const KXBox* gravity = shotsOf(BOX_LIGHT_BALL).back();
    EXPECT_EQ(gravity->getPosition(), Vec2(500, 300));
    EXPECT_FLOAT_EQ(gravity->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(gravity->getSpeedScale(), 0.2f);
    EXPECT_FLOAT_EQ(gravity->getGravity(), 875);
    EXPECT_EQ(gravity->getAttackValue(), mob->getAttackValue(0));
    EXPECT_FALSE(gravity->getIsIgnoreGravity());

    KXNpc* king = boss(NPC_BOSS1_KING, {600, 300});
    king->showRotateBomb(BOX_ROTATE_BOMB);
    ASSERT_FALSE(shotsOf(BOX_ROTATE_BOMB).empty());
    stage::RefPtr<KXBox> rotate(shotsOf(BOX_ROTATE_BOMB).back());
    EXPECT_EQ(rotate->getPosition(), Vec2(850, 300));
    EXPECT_FLOAT_EQ(rotate->getScale(), 0.5f);
    EXPECT_EQ(rotate->getAttackValue(), king->getAttackValue(800));
    EXPECT_EQ(king->getAttackValue(800), 1200);
    EXPECT_FALSE(rotate->getIsIgnoreBarrier());
    rotate->setPosition(850, 300);
    frames(1);
    const float turned = rotate->getRotation();
    frames(35);
    EXPECT_NEAR(rotate->getRotation() - turned, -180, 2);

    // One boost sound per bomb that falls (two ids of one sound 200 ms apart at most once).
    EXPECT_GE(effectPlays("sound/boost_panel.ogg") - boostsBefore, 1);
}

// ----- A boss that leaves play with its light in flight
// ----------------------------------------------------------

// The light's owner is nulled by the level when the boss leaves; the boss's own
// pending steps go with it, so nothing reaches a boss that no longer exists.
TEST_F(KXNpcBossSkillTest, ABossRecycledWithItsGreenLightInFlightLeavesNothingBehind) {
    KXNpc* npc = boss(NPC_MONSTER3_KING);
    map()->getNpcArray()->append(npc);
    npc->boss2SkillStart();
    waitFor([] { return !shotsOf(BOX_GREEN_LIGHT).empty(); }, 1);
    stage::RefPtr<KXBox> light(shotsOf(BOX_GREEN_LIGHT).front());
    ASSERT_EQ(light->getAimNode(), npc);

    npc->setHp(0);
    map()->resumeTimersAndActions();
    const KXNpc* gone = npc;
    const double recycled =
        waitFor([gone] { return !map()->getNpcArray()->contains(const_cast<KXNpc*>(gone)); }, 1);
    EXPECT_GE(recycled, 0);
    EXPECT_EQ(light->getAimNode(), nullptr);

    // The light reaches the hero: he is hit, nobody blinks and no tip shows; the
    // 2 s judgement of the boss would have come by now.
    hero()->setIsInProtected(false);
    const int before = hero()->getHp();
    hero()->collideWithBullet(light.get());
    EXPECT_LT(hero()->getHp(), before);
    EXPECT_FALSE(hero()->isTipsShow(0));
    runUntil(sinceStart + 2.5);

    // A later boss of the family judges at 2 s: no tip, so no dash at the hero.
    KXNpc* next = boss(NPC_MONSTER3_KING);
    map()->getNpcArray()->append(next);
    next->boss2SkillStart();
    float leftmost = next->getPositionX();
    const int beforeJudgement = hero()->getHp();
    waitFor(
        [&] {
            leftmost = std::min(leftmost, next->getPositionX());
            return !next->getIsInBigSkill();
        },
        3);
    EXPECT_FALSE(next->getIsInBigSkill());
    EXPECT_FLOAT_EQ(leftmost, 700);
    EXPECT_EQ(hero()->getHp(), beforeJudgement);
}

}  // namespace
