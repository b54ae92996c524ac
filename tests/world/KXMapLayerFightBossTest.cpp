// The level's enemies: monsters on new segments and flying in, the stage boss
// with its escorts, the boss fight's road, and what the boss's end brings.

#include <gtest/gtest.h>

#include "KXMapLayerFightFixture.h"
#include "world/KXMapLayerFightTables.h"

namespace {

using mapfight::MapFightFixture;

class KXMapLayerFightBossTest : public MapFightFixture {
protected:
    // A segment of `tiles` standing at height level 0 with its left end at x 200.
    static stage::RefPtr<KXRoad> segment(int tiles) {
        stage::RefPtr<KXRoad> road(KXRoad::createRoad(BOX_ROAD));
        road->initRoad(BOX_ROAD, tiles, 0);
        const stage::Size size = road->getContentSize();
        road->setPosition(200 + size.width / 2, road->getHightLine() - size.height / 2);
        return road;
    }

    static std::vector<KXNpc*> newEnemies(const std::vector<KXNpc*>& before) {
        std::vector<KXNpc*> added;
        for (KXNpc* npc : enemies())
            if (std::find(before.begin(), before.end(), npc) == before.end()) added.push_back(npc);
        return added;
    }

    static int tableHp(int npcType) { return static_cast<int>(npcStatTable[npcType].hp); }
};

class KXMapLayerFightEntranceTest : public KXMapLayerFightBossTest,
                                    public ::testing::WithParamInterface<GAME_TYPE> {};

TEST_P(KXMapLayerFightEntranceTest, TheBossComesInTheUpdateThatReachesTheStage) {
    startRun(GetParam());
    map()->setLength(stageLength() - 100);
    frames(1);
    EXPECT_EQ(map()->getBossLevel(), 0);
    EXPECT_EQ(map()->getCurrentBoss(), nullptr);

    reachNextStage();
    EXPECT_EQ(map()->getBossLevel(), 1);
    EXPECT_EQ(map()->getMapLevel(), 1);
    EXPECT_TRUE(map()->getFightWithBoss());
    KXNpc* boss = map()->getCurrentBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getNpcType(), NPC_BOSS_KING);
    EXPECT_EQ(boss->getHpMax(), 2 * tableHp(NPC_BOSS_KING));
    EXPECT_EQ(boss->getHp(), boss->getHpMax());
    EXPECT_TRUE(escorts().empty());
    EXPECT_EQ(hud()->calls().count("showBossBlood"), 1);
    EXPECT_EQ(hud()->calls().last("showBossBlood")[0], NPC_BOSS_KING);
    EXPECT_EQ(hud()->calls().last("showBossBlood")[1], 1);
    EXPECT_EQ(hud()->calls().count("showBossFight"), 1);
    ASSERT_NE(lastMusic(), nullptr);
    EXPECT_EQ(lastMusic()->file, "sound/menu.ogg");
    EXPECT_TRUE(lastMusic()->loop);
    // Stated: the panda waits for a boss of road-object kind 1, which no enemy is.
    frames(1);
    EXPECT_EQ(effectPlays("sound/panda.ogg"), 0);

    // The entrance shakes the level for 1.5 s, zoomed in.
    EXPECT_FLOAT_EQ(map()->getScale(), 1.08f);
    const double entered = sinceStart - kFrame;
    runUntil(entered + 1.45);
    EXPECT_FLOAT_EQ(map()->getScale(), 1.08f);
    runUntil(entered + 1.55);
    EXPECT_FLOAT_EQ(map()->getScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Runs, KXMapLayerFightEntranceTest, ::testing::Values(GAME_NORMAL, GAME_BLACK_HOLE));

TEST_F(KXMapLayerFightBossTest, DuringTheFightTheDistanceStandsAndOnlyBossRoadIsLaid) {
    startRun();
    reachNextStage();
    const float length = map()->getLength();
    const std::size_t enemyCount = map()->getNpcArray()->count();
    const Pieces before = roadPieces();

    // The coin roads of the entrance reach far ahead: about 5 s of running.
    runUntil(sinceStart + 9.0);
    EXPECT_FLOAT_EQ(map()->getLength(), length);
    EXPECT_EQ(map()->getNpcArray()->count(), enemyCount);
    const Pieces laid = piecesAfter(before);
    ASSERT_GE(laid.size(), 3u);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        auto* road = dynamic_cast<KXRoad*>(laid[i].get());
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->getType(), BOX_ROAD);
        EXPECT_EQ(road->getRoadLength(), 6);
        EXPECT_EQ(road->getHight(), 0);
        if (i > 0) {
            EXPECT_NEAR(road->getLeftPos().x, laid[i - 1]->getRightPos().x - 45, 0.01);
        }
    }

    // Blocked by an obstacle, the hero draws no monster flying in while the boss lives.
    hero()->setIsOnBlock(true);
    runUntil(sinceStart + 3.7);
    EXPECT_EQ(map()->getNpcArray()->count(), enemyCount);
    hero()->setIsOnBlock(false);
}

// Stage by stage: which boss, how strong, how many escorts.
TEST_F(KXMapLayerFightBossTest, BossesCycleEverySevenStagesAndGrowEveryEight) {
    startRun();
    struct Case {
        int stage;
        int bossType;
        int hpFactor;  // of the kind's table hit points
        int escorts;
        double escortDraw;
        int escortType;
    };
    const Case cases[] = {
        {1, NPC_BOSS_KING, 2, 0, 0, 0},
        {2, NPC_MONSTER3_KING, 2, 0, 0, 0},
        {3, NPC_MONSTER4_KING, 2, 0, 0, 0},
        {7, NPC_BOSS1_KING, 2, 0, 0, 0},
        // (int)(8 + 3.5) mod 7 = 4.
        {8, NPC_BOSS_KING, 4, 1, 0.35, NPC_MONSTER5_KING},
        {16, NPC_MONSTER3_KING, 6, 2, 0.0, NPC_MONSTER4_KING},
        // Never more than four escorts; (int)(40 + 9.9) mod 7 = 0.
        {40, NPC_MONSTER5_KING, 12, 4, 0.99, NPC_BOSS_KING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        map()->setBossLevel(c.stage);
        KXNpc* boss = map()->createBoss(stage::Vec2(600, 200));
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.escorts; ++i)
            script({c.escortDraw});
        map()->createBossFriend(stage::Vec2(600, 200));
        EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), 0u);

        EXPECT_EQ(map()->getCurrentBoss(), boss);
        EXPECT_TRUE(map()->getFightWithBoss());
        EXPECT_EQ(boss->getNpcType(), c.bossType);
        EXPECT_EQ(boss->getHpMax(), c.hpFactor * tableHp(c.bossType));
        EXPECT_EQ(boss->getHp(), boss->getHpMax());
        EXPECT_EQ(hud()->calls().last("showBossBlood")[1], c.hpFactor / 2);
        const std::vector<KXNpc*> friends = escorts();
        ASSERT_EQ(static_cast<int>(friends.size()), c.escorts);
        for (KXNpc* escort : friends) {
            EXPECT_EQ(escort->getNpcType(), c.escortType);
            EXPECT_EQ(escort->getHpMax(), c.hpFactor * tableHp(c.escortType));
            EXPECT_EQ(escort->getHp(), escort->getHpMax());
        }

        for (KXNpc* npc : enemies())
            map()->removeNpc(npc);
        EXPECT_EQ(map()->getCurrentBoss(), nullptr);
        EXPECT_TRUE(map()->getNpcArray()->empty());
        map()->setFightWithBoss(false);
    }
}

TEST_F(KXMapLayerFightBossTest, WhenTheBossLeavesPlayTheLevelSlowsAndWaitsForTheSuperMode) {
    startRun();
    reachNextStage();
    const stage::RefPtr<KXNpc> boss(map()->getCurrentBoss());
    ASSERT_TRUE(boss);
    KXNpc* monster = map()->addNpc(stage::Vec2(600, 200), NPC_BOSS_MOB);
    ASSERT_NE(monster, nullptr);
    control()->setTimeRemain(40);
    const Pieces before = roadPieces();

    killBoss(boss.get());
    frames(1);
    EXPECT_FALSE(map()->getFightWithBoss());
    EXPECT_EQ(map()->getCurrentBoss(), nullptr);
    EXPECT_FALSE(map()->getNpcArray()->contains(boss.get()));
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_TRUE(map()->getWaitForSuperMode());
    EXPECT_FLOAT_EQ(control()->getTimeRemain(), 110);
    EXPECT_EQ(hud()->calls().count("hideBossBlood"), 1);
    // Every other enemy goes down with its boss.
    EXPECT_EQ(monster->getHp(), 0);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);

    // One 6-tile road at level 0, then only gaps.
    Pieces laid = piecesAfter(before);
    ASSERT_EQ(laid.size(), 1u);
    auto* road = dynamic_cast<KXRoad*>(laid[0].get());
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getType(), BOX_ROAD);
    EXPECT_EQ(road->getRoadLength(), 6);
    EXPECT_EQ(road->getHight(), 0);

    // 0.5 s of game clock at half speed: 70 frames of 1/70 s.
    frames(68);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    frames(4);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    // The road laid for the fight runs out first. The hero is held up, or he would
    // fall through the first gap and start the super mode.
    holdHeroInTheAir();
    const double slowEnded = sinceStart;
    while (piecesAfter(before).size() < 4 && sinceStart < slowEnded + 15)
        frames(1);
    laid = piecesAfter(before);
    ASSERT_GE(laid.size(), 4u);
    for (std::size_t i = 1; i < laid.size(); ++i)
        EXPECT_EQ(laid[i]->getType(), BOX_BLANK) << i;
}

// Stated: the freeze holds the slow motion's own delay, so the time scale stays at
// 0.5 until the unfreeze lets it run out.
TEST_F(KXMapLayerFightBossTest, AFreezeDuringTheSlowMotionKeepsItSlowUntilTheUnfreeze) {
    startRun();
    reachNextStage();
    killBoss(map()->getCurrentBoss());
    frames(1);
    control()->pauseGameAll(true);
    frames(200);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    control()->pauseGameAll(false);
    frames(72);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

// The star bursts after the slow motion come in one chain: 0.2, 0.5 and 0.9 s.
TEST_F(KXMapLayerFightBossTest, TheStarBurstsFollowTheSlowMotionInOneChain) {
    startRun();
    frames(1);
    map()->setIsMapStop(true);
    frames(1);
    // Draws of 0 give two bursts: one for the count, two for each burst's place.
    for (int i = 0; i < 15; ++i)
        script({0.0});
    map()->renewTheTime();
    const double renewed = sinceStart;
    struct Step {
        double at;
        std::size_t left;
    };
    for (const Step& step : {Step{0.18, 15}, Step{0.22, 10}, Step{0.48, 10}, Step{0.52, 5}, Step{0.88, 5},
                             Step{0.92, 0}, Step{1.5, 0}}) {
        runUntil(renewed + step.at);
        EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), step.left) << step.at;
    }
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(KXMapLayerFightBossTest, RemovingTheCurrentBossClearsIt) {
    startRun();
    reachNextStage();
    KXNpc* boss = map()->getCurrentBoss();
    ASSERT_NE(boss, nullptr);
    map()->removeNpc(boss);
    EXPECT_EQ(map()->getCurrentBoss(), nullptr);
    EXPECT_TRUE(map()->getNpcArray()->empty());
    // The boss bar reads the current boss every frame: nothing dangles.
    frames(3);
}

TEST_F(KXMapLayerFightBossTest, ASegmentGetsMonstersInItsMiddleAndSometimesOneAtItsLeftEnd) {
    startRun();
    struct Monster {
        float dx;  // from the segment's middle
        bool rightWay;
        float scale;
    };
    struct Case {
        const char* name;
        int tiles;
        int mapLevel;
        std::vector<double> draws;  // column, count, then each monster's way, then the extra one
        int type;
        std::vector<Monster> monsters;
        bool extra;  // the last monster stands at the left end
    };
    const Case cases[] = {
        {"two and one extra",
         6,
         0,
         {0.08, 0.6, 0.8, 0.1, 0.5},
         NPC_PET1_MOB,
         {{-50, true, 1}, {0, false, 1}, {0, true, 0.8f}},
         true},
        {"one", 6, 3, {0.05, 0.2, 0.3, 0.2}, NPC_MONSTER1_MOB, {{0, false, 1}}, false},
        {"a one-tile segment holds one",
         1,
         9,
         {0.0, 0.9, 0.75, 0.9},
         NPC_PET2_MOB,
         {{0, true, 1}, {0, true, 0.8f}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map()->setMapLevel(c.mapLevel);
        const stage::RefPtr<KXRoad> road = segment(c.tiles);
        const float middle = road->getLeftPos().x + road->getContentSize().width / 2;
        const std::vector<KXNpc*> before = enemies();
        script(c.draws);
        map()->createNpcOnRoad(road.get());
        EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), 0u);

        const std::vector<KXNpc*> added = newEnemies(before);
        ASSERT_EQ(added.size(), c.monsters.size());
        for (std::size_t i = 0; i < added.size(); ++i) {
            SCOPED_TRACE(i);
            const bool atLeftEnd = c.extra && i + 1 == added.size();
            EXPECT_EQ(added[i]->getNpcType(), c.type);
            EXPECT_FLOAT_EQ(added[i]->getPositionX(),
                            atLeftEnd ? road->getLeftPos().x : middle + c.monsters[i].dx);
            EXPECT_FLOAT_EQ(added[i]->getPositionY(), 75 + 50);
            EXPECT_EQ(added[i]->getRunWay() == 1, c.monsters[i].rightWay);
            EXPECT_FLOAT_EQ(added[i]->getScale(), c.monsters[i].scale);
        }
    }

    // Neither in a boss fight nor in super mode, and no draw is spent.
    const stage::RefPtr<KXRoad> road = segment(6);
    const std::size_t count = map()->getNpcArray()->count();
    map()->setFightWithBoss(true);
    map()->createNpcOnRoad(road.get());
    map()->setFightWithBoss(false);
    control()->setIsInSuperMode(true);
    map()->createNpcOnRoad(road.get());
    control()->setIsInSuperMode(false);
    EXPECT_EQ(map()->getNpcArray()->count(), count);
}

TEST_F(KXMapLayerFightBossTest, MonstersFlyInOnlyWhileTheHeroIsBlocked) {
    startRun();
    struct Case {
        const char* name;
        int bossLevel;
        bool blocked;
        bool fight;
        bool superMode;
        std::vector<double> draws;
        int type;  // -1: none
        float y;
    };
    const Case cases[] = {
        {"running freely", 0, false, false, false, {}, -1, 0},
        {"in a boss fight", 0, true, true, false, {}, -1, 0},
        {"in super mode", 0, true, false, true, {}, -1, 0},
        {"stage 0, 6.9 < 7", 0, true, false, false, {0.69, 0.3}, NPC_PET2_MOB, 300},
        {"stage 0, 7.0 is not below 7", 0, true, false, false, {0.7}, -1, 0},
        {"stage 3 always", 3, true, false, false, {0.99, 0.5}, NPC_PET1_MOB, 350},
        {"the rest", 1, true, false, false, {0.1, 0.8}, NPC_BOSS1_MOB, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map()->setBossLevel(c.bossLevel);
        hero()->setIsOnBlock(c.blocked);
        map()->setFightWithBoss(c.fight);
        control()->setIsInSuperMode(c.superMode);
        const std::vector<KXNpc*> before = enemies();
        script(c.draws);
        map()->updateNpcCreate(1.2f);
        EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), 0u);

        const std::vector<KXNpc*> added = newEnemies(before);
        ASSERT_EQ(added.size(), c.type < 0 ? 0u : 1u);
        if (c.type < 0) continue;
        EXPECT_EQ(added[0]->getNpcType(), c.type);
        EXPECT_EQ(added[0]->getPosition(), stage::Vec2(880, c.y));
        EXPECT_FLOAT_EQ(added[0]->getSpeedScale(), 0.2f);
        EXPECT_EQ(added[0]->getParent(), map()->getChildByTag(1));
        EXPECT_EQ(added[0]->getLocalZOrder(), 100);
    }
    map()->setFightWithBoss(false);
    control()->setIsInSuperMode(false);
}

}  // namespace
