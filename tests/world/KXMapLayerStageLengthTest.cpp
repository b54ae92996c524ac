// The distance between stages: it counts only on the road of a stage, not from a
// boss's fall to the return from the gold area, so that in a black-hole run
// (a stage every 320 points) the next boss comes one stage after the return
// rather than during the wait, where the gold area's clearing would sweep it
// away and leave the fight without a boss for the rest of the run.

#include <gtest/gtest.h>

#include "KXMapLayerFightFixture.h"

namespace {

using mapfight::MapFightFixture;

class KXMapLayerStageLengthTest : public MapFightFixture {};

TEST_F(KXMapLayerStageLengthTest, TheDistanceStandsWhileTheLevelWaitsForSuperModeAndInTheGoldArea) {
    startRun();
    frames(1);
    struct Case {
        const char* what;
        bool waitForSuperMode;
        bool goldArea;  // the map's own flag, up to the return to the normal road
        bool counts;
    };
    for (const Case& c : {Case{"on the road", false, false, true}, Case{"waiting", true, false, false},
                          Case{"gold area", false, true, false}}) {
        SCOPED_TRACE(c.what);
        map()->setWaitForSuperMode(c.waitForSuperMode);
        map()->setSuperMode(c.goldArea);
        hero()->setActorState(HERO_RUN);
        const float before = map()->getLength();
        frames(1);
        EXPECT_EQ(map()->getLength() > before, c.counts);
    }
}

TEST_F(KXMapLayerStageLengthTest, InABlackHoleRunTheNextBossComesOneStageAfterTheGoldArea) {
    startRun(GAME_BLACK_HOLE);
    reachNextStage();
    ASSERT_NE(map()->getCurrentBoss(), nullptr);
    killBoss(map()->getCurrentBoss());
    frames(1);
    ASSERT_TRUE(map()->getWaitForSuperMode());

    // Two seconds of the road scrolling on (far more than a stage) bring no boss.
    holdHeroInTheAir();
    hero()->setActorState(HERO_RUN);
    const double waitStart = sinceStart;
    runUntil(waitStart + 2);
    EXPECT_EQ(map()->getBossLevel(), 1);
    EXPECT_FALSE(map()->getFightWithBoss());

    // Through the gold area and back to the road: the stage begins again at 320.
    startSuperMode();
    while (map()->getSuperMode() && sinceStart < waitStart + 30)
        frames(1);
    ASSERT_FALSE(map()->getSuperMode());
    // The return's frame also scrolls the road it lays.
    EXPECT_GE(map()->getLength(), mapfight::kBlackHoleStageLength);
    EXPECT_LT(map()->getLength(), mapfight::kBlackHoleStageLength + 1000 * kFrame);
    EXPECT_FALSE(map()->getFightWithBoss());
    EXPECT_EQ(map()->getBossLevel(), 1);

    // A stage later the second boss comes, and the fight has it.
    reachNextStage();
    EXPECT_EQ(map()->getBossLevel(), 2);
    EXPECT_TRUE(map()->getFightWithBoss());
    ASSERT_NE(map()->getCurrentBoss(), nullptr);
    EXPECT_TRUE(map()->getNpcArray()->contains(map()->getCurrentBoss()));
}

}  // namespace
