// The level's scroll: the factor of the hero's state, the speed boost with its
// cap, the distance it counts and the background it moves.

#include "world/KXMapLayer.h"

#include <gtest/gtest.h>

#include "RunSceneFixture.h"
#include "world/ZQMapBgLayer.h"

namespace {

class KXMapLayerTest : public runscene::RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        startRun();
        // The hero's start boost is ended: the tests start from the plain run speed.
        map()->extraSpeedCallBack();
    }
};

TEST_F(KXMapLayerTest, TheHerosStateSetsHowFastTheRoadScrolls) {
    struct Case {
        int state;
        int attack;
        bool onBlock;
        bool inCar;
        bool inPlane;
        bool mapStop;
        float factor;
    };
    const Case cases[] = {
        {HERO_RUN, ATTACK_NONE, false, false, false, true, 0},  // a stopped map wins
        {HERO_RUN, ATTACK_NONE, true, true, false, false, 0},   // blocked sideways, even in the car
        {HERO_DIZZY, ATTACK_NONE, false, false, false, false, 0},
        {HERO_FROZEN, ATTACK_NONE, false, false, true, false, 0},
        {HERO_STAND, ATTACK_NONE, false, true, false, false, 2.5f},
        {HERO_RUN, ATTACK_NONE, false, false, true, false, 2.0f},
        {HERO_STAND, ATTACK_NONE, false, false, false, false, 0},
        {HERO_ATTACK, ATTACK_4, false, false, false, false, 2.5f},
        {HERO_ATTACK, ATTACK_XXX_1, false, false, false, false, 2.5f},
        {HERO_ATTACK, ATTACK_JUMP, false, false, false, false, 1.5f},
        {HERO_ATTACK, ATTACK_XXX_2, false, false, false, false, 1.5f},
        {HERO_ATTACK, ATTACK_XX, false, false, false, false, 2.0f},
        {HERO_ATTACK, ATTACK_2, false, false, false, false, 1.1f},
        {HERO_JUMP, ATTACK_NONE, false, false, false, false, 1.1f},
        {HERO_RUN, ATTACK_4, false, false, false, false, 1.1f},
        {HERO_FLY, ATTACK_NONE, false, false, false, false, 1.0f},
        {HERO_DEAD, ATTACK_NONE, false, false, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 100 + c.attack);
        hero()->setActorState(c.state);
        hero()->setAttackState(c.attack);
        hero()->setIsOnBlock(c.onBlock);
        hero()->setIsInCar(c.inCar);
        hero()->setIsInPlane(c.inPlane);
        map()->setIsMapStop(c.mapStop);
        EXPECT_FLOAT_EQ(map()->getMoveGapScaleWithHeroState(), c.factor);
        EXPECT_FLOAT_EQ(map()->updateMoveGapWithHeroState(0.5f), map()->getSpeed() * 0.5f * c.factor);
    }
}

TEST_F(KXMapLayerTest, ABoostBeyondTheCapEndsBelowTheSpeedItStartedFrom) {
    map()->setSpeed(600);
    map()->setLength(0);
    map()->extraSpeed(1.0f, 700);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 1300);
    // The cap follows the frame's scroll: one frame runs at 1300.
    frames(1);
    EXPECT_FLOAT_EQ(map()->getLength(), 1300 * kFrame * 1.1f);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 1000);
    runUntil(sinceStart + 1.02);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 300);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 0);

    // A second boost ends the first before it adds its own.
    map()->extraSpeed(5.0f, 700);
    map()->extraSpeed(1.0f, 600);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 900);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 600);
    runUntil(sinceStart + 1.02);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 300);
    // Ending with no boost running changes nothing.
    map()->extraSpeedCallBack();
    EXPECT_FLOAT_EQ(map()->getSpeed(), 300);
}

TEST_F(KXMapLayerTest, NoDistanceIsCountedInABossFightOrInSuperMode) {
    struct Case {
        bool bossFight;
        bool superMode;
        bool counts;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        map()->setFightWithBoss(c.bossFight);
        control()->setIsInSuperMode(c.superMode);
        const float before = map()->getLength();
        frames(1);
        EXPECT_EQ(map()->getLength() > before, c.counts) << c.bossFight << c.superMode;
    }
}

TEST_F(KXMapLayerTest, TheBackgroundMovesWithTheRoad) {
    ZQMapBgLayer* background = map()->getMapBgLayer();
    ASSERT_NE(background, nullptr);
    stage::Sprite* first = nullptr;
    for (stage::Sprite* sprite : *background->getSpriteArray())
        if (sprite->getLocalZOrder() == 300) {
            first = sprite;
            break;
        }
    ASSERT_NE(first, nullptr);
    const float x = first->getPositionX();
    const float gap = map()->updateMoveGapWithHeroState(kFrame);
    frames(1);
    // Layer 2 scrolls at 0.12 of the road.
    EXPECT_NEAR(first->getPositionX(), x - 0.12f * gap, 1e-3);
    map()->setIsMapStop(true);
    const float stopped = first->getPositionX();
    frames(5);
    EXPECT_FLOAT_EQ(first->getPositionX(), stopped);
}

}  // namespace
