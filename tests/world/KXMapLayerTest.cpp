// The level's frame: the road it starts with, the scroll and the factor of the
// hero's state, the speed boost with its cap, the distance and the stages it
// counts, the builder each frame picks, the camera and the background it moves.

#include "world/KXMapLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "MapLayerFixture.h"
#include "stage/audio/AudioEngine.h"
#include "world/KXMapLayerTables.h"
#include "world/ZQMapBgLayer.h"

namespace {

using maptest::MapLayerFixture;

// How far one frame scrolls the road for a running hero: speed 600, a frame of 1/70 s and the run
// factor 1.1 give about 9.43 points.
constexpr float kRunScroll = 600 * (1.0f / 70) * 1.1f;

// Adds nothing to the fixture: each test builds or starts its own level, because the game type has
// to be chosen before the road is laid.
class KXMapLayerBuildTest : public MapLayerFixture {};

TEST_F(KXMapLayerBuildTest, ARunStartsOnFourSegmentsOfElevenTilesAndABlackHoleRunOnThree) {
    struct Case {
        GAME_TYPE type;
        std::vector<float> leftEnds;
        std::vector<int> levels;
        float leftLine;
    };
    // Neighbouring segments overlap: each is 808 points wide but begins 774 after the one before,
    // so 34 points are shared. The build edge follows from the same step: 4 * 774 = 3096 and 3 *
    // 774 = 2322.
    const Case cases[] = {
        {GAME_NORMAL, {0, 774, 1548, 2322}, {0, 1, 0, 0}, 3096},
        {GAME_BLACK_HOLE, {0, 774, 1548}, {0, 1, 0}, 2322},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        buildLevel(c.type);
        const std::vector<KXRoad*> start = roads();
        ASSERT_EQ(start.size(), c.leftEnds.size());
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_EQ(start[i]->getType(), BOX_ROAD);
            EXPECT_EQ(start[i]->getRoadLength(), 11);
            EXPECT_EQ(start[i]->getContentSize(), stage::Size(808, 53));
            EXPECT_FLOAT_EQ(leftEnd(start[i]), c.leftEnds[i]);
            EXPECT_EQ(start[i]->getHight(), c.levels[i]);
            EXPECT_EQ(start[i]->getParent(), map()->getBoxBatchNode());
            EXPECT_EQ(start[i]->getLocalZOrder(), 10);
        }
        // The build edge stands where the next segment would begin, 34 points short of the right
        // end of the last one.
        EXPECT_FLOAT_EQ(map()->getLeftLine(), c.leftLine);
        // 600, and the boost the hero's start gives him.
        EXPECT_EQ(map()->getSpeed() - map()->getSpeedExtra(), 600);
        EXPECT_EQ(map()->getBoxBatchNode()->getParent(), worldHolder());
        for (int tag : {0, 1, 99, 100})
            EXPECT_EQ(map()->getChildByTag(tag)->getLocalZOrder(), tag);
        // A level is built once per fixture, so the next type gets a fresh one. The last pass also
        // ends in SetUp, which leaves GoogleTest's own TearDown a level to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(KXMapLayerBuildTest, ThePoolsArePrebuiltFromTheirTables) {
    buildLevel();
    // Walks all the types by number, so a type added without a pool or with a count that differs
    // from its table entry fails here under its own number.
    for (int type = 0; type < kBoxTypeCount; ++type) {
        SCOPED_TRACE(type);
        KXMapLayer::BoxList* pool = map()->getBoxFreeArray(type);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(static_cast<int>(pool->count()), boxFreeCountTable[type]);
        for (KXBox* box : *pool)
            EXPECT_EQ(box->getType(), type);
    }
    // The starting road took its tiles from the tile pools: 4 start and end caps,
    // and of the 11 middle tiles of each segment 6 even and 5 odd ones.
    const int used[kRoadSpriteCount] = {4, 24, 20, 4, 0, 0, 0, 0};
    // A tile in use has left its free pool, so the count left is the table's count less the tiles
    // in the four starting segments: 4 * 6 = 24 even and 4 * 5 = 20 odd middle tiles. The last
    // four kinds are untouched by a plain road.
    for (int index = 0; index < kRoadSpriteCount; ++index)
        EXPECT_EQ(static_cast<int>(map()->getRoadSpriteFreeArray(index)->count()),
                  roadTileTable[static_cast<std::size_t>(index)].poolCount - used[index])
            << index;
    // The two indexes just outside the range must give null rather than a neighbouring list.
    EXPECT_EQ(map()->getBoxFreeArray(-1), nullptr);
    EXPECT_EQ(map()->getBoxFreeArray(kBoxTypeCount), nullptr);
}

TEST_F(KXMapLayerBuildTest, ANewStageComesEvery32000PointsOr320InABlackHoleRunAndCallsItsBoss) {
    struct Case {
        GAME_TYPE type;
        float stage;
    };
    for (const Case& c : {Case{GAME_NORMAL, 32000}, Case{GAME_BLACK_HOLE, 320}}) {
        SCOPED_TRACE(c.type);
        startRun(c.type);
        // One point short of the stage, so the scroll of a single frame crosses it: 319 plus more
        // than 9 points passes 320.
        map()->setLength(c.stage - 1);
        frames(1);
        EXPECT_EQ(map()->getBossLevel(), 1);
        EXPECT_EQ(map()->getMapLevel(), 1);
        // The entrance: a "BOSS" and a "ROAD" segment of six tiles, with their glyph crowds.
        const std::vector<KXRoad*> all = roads();
        ASSERT_GE(all.size(), 2u);
        // New segments are appended to the list, so the entrance is its last two. The size check
        // above keeps the index from wrapping below zero.
        for (KXRoad* road : {all[all.size() - 2], all.back()}) {
            EXPECT_EQ(road->getRoadLength(), 6);
            EXPECT_EQ(road->getHight(), 0);
        }
        EXPECT_GT(placeholders().size(), 30u);
        // A scale of 1.08 is the mark of a running shake, which the entrance starts in the same
        // frame.
        EXPECT_FLOAT_EQ(map()->getScale(), 1.08f);
        EXPECT_EQ(hud()->calls().count("showBossFight"), 1);
        // By this time the entrance's shake is over, and it must have put back both the scale and
        // the position.
        runUntil(sinceStart + 1.52);
        EXPECT_FLOAT_EQ(map()->getScale(), 1.0f);
        EXPECT_EQ(map()->getPosition(), stage::Vec2(0, 0));
        TearDown();
        SetUp();
    }
}

// Starts each test from a normal run at exactly 600, so the expected scrolls and speeds can be
// worked out by hand.
class KXMapLayerTest : public MapLayerFixture {
protected:
    void SetUp() override {
        MapLayerFixture::SetUp();
        startRun();
        // The hero's start boost is ended: the tests start from the plain run speed.
        map()->extraSpeedCallBack();
        // Set after the callback, which takes the boost off the current speed: a 600 set before it
        // would be lowered by that amount.
        map()->setSpeed(600);
    }

    // Maps each segment to its x, keyed by pointer, so that after a frame the old segments can be
    // matched up and the newly laid ones told apart. The pointers are only compared and looked up.
    std::map<KXRoad*, float> roadXs() const {
        std::map<KXRoad*, float> xs;
        for (KXRoad* road : roads())
            xs[road] = road->getPositionX();
        return xs;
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
    // The rows also fix which condition wins when several hold: a stopped map, then a block, dizzy
    // or frozen come before any ride, and a ride comes before the hero's own state. So a frozen
    // hero in a plane gives 0, while a standing one in the car gives 2.5. An attack state counts
    // only while the hero is attacking: ATTACK_4 gives 2.5 then, but 1.1 while he runs.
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
        // Joins both numbers into one label, since several rows share a state and differ only in
        // the attack.
        SCOPED_TRACE(c.state * 100 + c.attack);
        // Every input is set for every row, so no flag carries over from the row before.
        hero()->setActorState(c.state);
        hero()->setAttackState(c.attack);
        hero()->setIsOnBlock(c.onBlock);
        hero()->setIsInCar(c.inCar);
        hero()->setIsInPlane(c.inPlane);
        map()->setIsMapStop(c.mapStop);
        EXPECT_FLOAT_EQ(map()->getMoveGapScaleWithHeroState(), c.factor);
        // The scroll is speed times time times factor: at 600, half a second with the factor 2.5
        // gives 750 points.
        EXPECT_FLOAT_EQ(map()->updateMoveGapWithHeroState(0.5f), map()->getSpeed() * 0.5f * c.factor);
    }
}

TEST_F(KXMapLayerTest, AFrameMovesTheDistanceAndEverySegmentByTheScrollOnlyWhileTheHeroRuns) {
    struct Case {
        const char* what;
        int state;
        bool onBlock;
        float moved;
    };
    const Case cases[] = {
        {"running", HERO_RUN, false, kRunScroll}, {"standing", HERO_STAND, false, 0},
        {"blocked", HERO_RUN, true, 0},           {"dizzy", HERO_DIZZY, false, 0},
        {"frozen", HERO_FROZEN, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero()->setActorState(c.state);
        hero()->setIsOnBlock(c.onBlock);
        // kRunScroll holds only at 600, so each case sets the speed again.
        map()->setSpeed(600);
        const float length = map()->getLength();
        const float leftLine = map()->getLeftLine();
        const std::map<KXRoad*, float> before = roadXs();
        frames(1);
        EXPECT_NEAR(map()->getLength() - length, c.moved, 1e-3);
        // A segment laid during the frame has no earlier position and is skipped; those present
        // before and after must all have moved by the same scroll.
        for (const auto& [road, x] : roadXs())
            if (before.count(road) != 0) {
                EXPECT_NEAR(before.at(road) - x, c.moved, 1e-3);
            }
        // Only the scroll moves the build edge here: the laid road reaches past the window.
        EXPECT_NEAR(leftLine - map()->getLeftLine(), c.moved, 1e-3);
    }
}

TEST_F(KXMapLayerTest, ABoostBeyondTheCapEndsBelowTheSpeedItStartedFrom) {
    map()->setSpeed(600);
    // From zero, the length after one frame is that frame's scroll itself.
    map()->setLength(0);
    map()->extraSpeed(2.5f, 700);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 1300);
    // The cap follows the frame's scroll: one frame runs at 1300.
    hero()->setActorState(HERO_RUN);
    // The frame still scrolls at the full 1300, 1300 / 70 * 1.1 or about 20.4 points, and only
    // then is the speed cut to 1000.
    frames(1);
    EXPECT_FLOAT_EQ(map()->getLength(), 1300 * kFrame * 1.1f);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 1000);
    runUntil(sinceStart + 2.52);
    // The end of the boost takes off the whole 700 although the cap had already cut 300 of it:
    // 1000 - 700 = 300.
    EXPECT_FLOAT_EQ(map()->getSpeed(), 300);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 0);

    // A second boost ends the first before it adds its own.
    map()->extraSpeed(5.0f, 700);
    // At this call the speed is 300 + 700 = 1000. Ending the first boost brings it back to 300,
    // and the second raises it to 900, which stays under the cap, so its end returns exactly to
    // 300.
    map()->extraSpeed(1.0f, 600);
    EXPECT_FLOAT_EQ(map()->getSpeed(), 900);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 600);
    // Just past the second boost's one second and long before the first one's five, so the speed
    // must follow the newer timer.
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
        // The two flags live in different objects, the map and the control, and each alone must
        // stop the count. Both are set in each row, so the row before leaves nothing behind.
        map()->setFightWithBoss(c.bossFight);
        control()->setIsInSuperMode(c.superMode);
        const float before = map()->getLength();
        frames(1);
        EXPECT_EQ(map()->getLength() > before, c.counts) << c.bossFight << c.superMode;
    }
}

TEST_F(KXMapLayerTest, EachFramePicksItsBuilderByTheLevelsFlagsAndTheHerosRide) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing; each one switches
        // on the single flag its case is about.
        void (*set)(KXMapLayer*, KXActor*);
        int tiles;  // -1: only gap pieces; 0: nothing laid
        int level;
        float advance;  // of the build edge for one piece; 0: not checked
    };
    // An advance is the segment's width less its overlap with the next: 11 tiles are 808 points, 6
    // are 498, 3 are 312 and 1 is 188, each tile adding 62. The overlap is 34 or 45, depending on
    // the builder. The gold area moves the edge by 800 without laying a segment.
    const Case cases[] = {
        {"show mode", [](KXMapLayer* m, KXActor*) { m->setShowMode(true); }, 11, -1, 808 - 34},
        {"gold area", [](KXMapLayer* m, KXActor*) { m->setSuperMode(true); }, 0, -1, 800},
        {"boss fight", [](KXMapLayer* m, KXActor*) { m->setFightWithBoss(true); }, 6, 0, 498 - 45},
        {"waiting for super mode", [](KXMapLayer* m, KXActor*) { m->setWaitForSuperMode(true); }, -1, -1, 0},
        {"motorbike", [](KXMapLayer*, KXActor* h) { h->setIsInCar(true); }, 3, 0, 312 - 34},
        {"plane", [](KXMapLayer*, KXActor* h) { h->setIsInPlane(true); }, 1, 2, 188 - 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(map(), hero());
        // Just short of 800, so this one update has to build; any single segment in the table then
        // carries the edge past 800.
        map()->setLeftLine(790);
        const std::size_t laid = roads().size();
        // The tutorial's direct call: a frame of no time still builds ahead.
        map()->update(0);
        const std::vector<KXRoad*> all = roads();
        // Relies on new segments going to the end of the list and on none being dropped in this
        // call, which scrolls by nothing.
        const std::vector<KXRoad*> added(all.begin() + static_cast<long>(laid), all.end());
        EXPECT_GT(map()->getLeftLine(), 800);
        if (c.tiles == 0) {
            EXPECT_TRUE(added.empty());
        }
        for (KXRoad* road : added) {
            // While waiting only gaps are laid, and several may be needed to get past 800 because
            // the later ones are short. That is why this case has no fixed advance.
            if (c.tiles < 0) {
                EXPECT_EQ(road->getType(), BOX_BLANK);
                // After the first, the redraw takes a segment entry: its tile count as points.
                if (road != added.front()) {
                    EXPECT_LE(rightEnd(road) - leftEnd(road), 16.001f);
                }
                continue;
            }
            EXPECT_EQ(road->getType(), BOX_ROAD);
            EXPECT_EQ(road->getRoadLength(), c.tiles);
            if (c.level >= 0) {
                EXPECT_EQ(road->getHight(), c.level);
            }
        }
        if (c.advance > 0) {
            // With no scroll in this frame, the edge moves by exactly the one piece laid, for
            // example 790 + 774 = 1564 in show mode.
            EXPECT_FLOAT_EQ(map()->getLeftLine(), 790 + c.advance);
        }
        if (c.tiles > 0) {
            EXPECT_FLOAT_EQ(leftEnd(added.front()), 790);
        }
        // The flags would outlast the case, so the next one starts on a new run.
        TearDown();
        SetUp();
    }
}

TEST_F(KXMapLayerTest, ThePlaneRideLaysSegmentsThatSinkUnderTheHero) {
    map()->showEffectRoad(0, 2);
    // The direct call lays its segment at once, without a frame or the choice of builder, so it is
    // already the last one.
    KXRoad* road = lastRoad();
    ASSERT_NE(road, nullptr);
    EXPECT_FALSE(road->getIsCanStand());
    EXPECT_EQ(road->getStandEffectType(), 0);
    EXPECT_EQ(road->getHightLine(), 145);
}

TEST_F(KXMapLayerTest, TheMapLevelStopsAtNineWhileTheBossLevelCounts) {
    struct Case {
        float length;
        int bossLevel;
        int mapLevel;
    };
    // The boss level is set to the whole stages in the length, 384005 / 32000 giving 12, so the
    // update finds no further stage to begin. Above nine the map level stays at 9 while the boss
    // level is kept.
    const Case cases[] = {{31999, 0, 0}, {64000, 2, 2}, {9 * 32000, 9, 9}, {12 * 32000 + 5, 12, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        map()->setLength(c.length);
        map()->setBossLevel(c.bossLevel);
        map()->updateMapLevel();
        EXPECT_EQ(map()->getBossLevel(), c.bossLevel);
        EXPECT_EQ(map()->getMapLevel(), c.mapLevel);
    }
}

TEST_F(KXMapLayerTest, TheWorldFollowsAHighHeroAndTheMapZoomsOut) {
    struct Case {
        const char* what;
        float heroY;
        bool onLand;
        bool inPlane;
        bool superMode;
        float worldY;  // NAN: left as it was
        float scale;
    };
    // Both shifts in the air fit (215 - y) / 5: 430 gives -43 and 300 gives -17, while 200 lies
    // below the line and moves nothing. Only the hero high in the air zooms the map out; in the
    // plane the world shifts alone, and the gold area puts it back to 0.
    const Case cases[] = {
        {"in the air at 430", 430, false, false, false, -43, 0.9f},
        {"in the air at 300", 300, false, false, false, -17, 1.0f},
        {"on a high block", 430, true, false, false, NAN, 1.0f},
        {"in the air below the line", 200, false, false, false, NAN, 1.0f},
        {"in a plane", 430, true, true, false, -43, 1.0f},
        {"in the gold area", 430, false, false, true, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case yields 7, so a world left alone can be told from one that was moved to 0.
        worldHolder()->setPositionY(7);
        map()->setScale(1.0f);
        hero()->setPositionY(c.heroY);
        hero()->setIsOnLand(c.onLand);
        hero()->setIsInPlane(c.inPlane);
        map()->setSuperMode(c.superMode);
        map()->updateHorizontalPosition(kFrame);
        // NAN equals nothing, not even itself, so it has to be found with isnan and replaced by
        // the starting 7.
        EXPECT_FLOAT_EQ(worldHolder()->getPositionY(), std::isnan(c.worldY) ? 7.0f : c.worldY);
        EXPECT_FLOAT_EQ(map()->getScale(), c.scale);
    }
}

TEST_F(KXMapLayerTest, ThePlaneRideLiftsTheWorldByWholeStepsAndLandsIt) {
    // Emptied first, so any plane music found below was started by this ride.
    stage::AudioEngine::get().clearLog();
    map()->planeFlyToSky(4);
    frames(1);
    EXPECT_FLOAT_EQ(map()->getPosOffY(), 4);
    frames(61);
    EXPECT_FLOAT_EQ(map()->getPosOffY(), 248);
    // After 62 steps of 4 the world is at 248; a full 63rd would reach 252, so the last step is
    // cut to stop at 250.
    frames(1);
    EXPECT_FLOAT_EQ(map()->getPosOffY(), 250);
    frames(5);
    EXPECT_FLOAT_EQ(map()->getPosOffY(), 250);
    bool planeMusic = false;
    // Searches the whole log, so other sounds of the ride may come before or after the music.
    for (const auto& record : stage::AudioEngine::get().getLog())
        planeMusic |= record.kind == stage::AudioEngine::RecordKind::PlayMusic &&
                      record.file == "sound/pl_menu.ogg" && record.loop;
    EXPECT_TRUE(planeMusic);

    map()->planeLandOnRoad(9);
    frames(27);
    EXPECT_FLOAT_EQ(map()->getPosOffY(), 7);
    // 27 steps of 9 take 243 off the 250 and leave 7, so the last step is cut to end at 0 rather
    // than at -2. Landing also changes the music back, as the log's last entry.
    frames(1);
    EXPECT_FLOAT_EQ(map()->getPosOffY(), 0);
    EXPECT_EQ(stage::AudioEngine::get().getLog().back().file, "sound/BGM05.ogg");
}

TEST_F(KXMapLayerTest, AShakeRunsOnceAtATimeAndPutsTheMapBack) {
    map()->shake(1.0f);
    EXPECT_FLOAT_EQ(map()->getScale(), 1.08f);
    const std::size_t actions = map()->getNumberOfRunningActions();
    // Ignored while the first shake runs: it adds no action and does not lengthen it, as the
    // checks 1.02 s after the start show, when a shake of 5 s would still be going.
    map()->shake(5.0f);
    EXPECT_EQ(map()->getNumberOfRunningActions(), actions);
    runUntil(sinceStart + 0.5);
    EXPECT_NE(map()->getPosition(), stage::Vec2(0, 0));
    runUntil(sinceStart + 0.52);
    EXPECT_FLOAT_EQ(map()->getScale(), 1.0f);
    EXPECT_EQ(map()->getPosition(), stage::Vec2(0, 0));
    // Once the first has ended, a new shake must be accepted again.
    map()->shake(0.5f);
    EXPECT_FLOAT_EQ(map()->getScale(), 1.08f);
}

TEST_F(KXMapLayerTest, PausingTheMapFreezesEverythingOnIt) {
    KXRoad* road = roads().front();
    const std::size_t boxes = map()->getBoxArray()->count();
    // Taken after the pause so that the three frames below have a fixed length to hold to; the
    // unchanged box count shows that nothing was built or removed either.
    map()->pause();
    const float length = map()->getLength();
    frames(3);
    EXPECT_FLOAT_EQ(map()->getLength(), length);
    EXPECT_EQ(map()->getBoxArray()->count(), boxes);
    map()->resume();
    // Read before the frame runs, so the comparison shows that the segment itself moves again and
    // not only the distance.
    const float x = road->getPositionX();
    frames(1);
    EXPECT_GT(map()->getLength(), length);
    EXPECT_LT(road->getPositionX(), x);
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
    // Worked out before the frame from the same state and time the frame will use, so it equals
    // the road's scroll: about 9.43 points, of which this layer moves 1.13.
    const float gap = map()->updateMoveGapWithHeroState(kFrame);
    frames(1);
    // Layer 2 scrolls at 0.12 of the road.
    EXPECT_NEAR(first->getPositionX(), x - 0.12f * gap, 1e-3);
    // A stopped map has the factor 0, so the background must stand still even though the hero goes
    // on running.
    map()->setIsMapStop(true);
    const float stopped = first->getPositionX();
    frames(5);
    EXPECT_FLOAT_EQ(first->getPositionX(), stopped);
}

}  // namespace
