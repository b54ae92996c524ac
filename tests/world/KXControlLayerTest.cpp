// The control layer's run: what it builds, the start banner, the clock and the
// pushes to the HUD, the kills and the distance goal, freezing, and the task it
// records when the run scene is left.

#include "world/KXControlLayer.h"

#include <gtest/gtest.h>

#include "RunSceneFixture.h"
#include "actors/KXNpc.h"
#include "actors/ZQPet.h"
#include "hud/KXMiniMap.h"
#include "hud/ZQGuideLayer.h"
#include "hud/ZQGuideLogic.h"
#include "stage/core/Director.h"
#include "world/KXEffectLayer.h"
#include "world/ZQComboLayer.h"

namespace {

class KXControlLayerTest : public runscene::RunSceneFixture {
protected:
    // Finds the banner by the frame it shows, among the control layer's children, and gives null
    // when no child shows it. Null therefore stands both for a banner that has yet to come and for
    // one that has removed itself.
    static stage::Sprite* banner() { return childShowing(control(), "game_yxks.png"); }
    // Reads one argument of the latest recorded call, counted from 0: for updateDistance the
    // distance is 0 and the goal 1. It does not tell how often the call was made; the tests use
    // count() for that.
    static double lastHud(const char* name, int arg = 0) { return hud()->calls().last(name)[arg]; }
};

// The pet kind has to be in the save before startRun, since the pet is made from the saved value
// while the run is built.
TEST_F(KXControlLayerTest, BuildsTheRunUnderItselfInItsOrder) {
    save(SAVE_FIGHT_PET, PET_TYPE_CW2);
    startRun();
    KXControlLayer* layer = control();
    auto* effects = dynamic_cast<KXEffectLayer*>(layer->getChildByTag(100));
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects, registry()->getEffectLayer());
    EXPECT_EQ(effects->getLocalZOrder(), 100);
    EXPECT_EQ(map(), registry()->getMapLayer());

    // Map, hero, pet, power bar and combo counter at z 0, later drawn above earlier.
    std::vector<const stage::Node*> atZeroInOrder;
    // Children at other z orders, such as the effect layer at 100, are left out. The comparison
    // below then fails on a missing or additional node at z 0 as well as on two nodes that have
    // changed places.
    for (const stage::Node* child : layer->getChildren())
        if (child->getLocalZOrder() == 0) atZeroInOrder.push_back(child);
    const std::vector<const stage::Node*> expected = {map(), hero(), layer->getPet(), layer->getMiniMap(),
                                                      layer->getComboLayer()};
    EXPECT_EQ(atZeroInOrder, expected);
    EXPECT_EQ(layer->getPet()->getType(), PET_TYPE_CW2);
    EXPECT_EQ(layer->getPet()->getPosition(), stage::Vec2(250, 270));
    // The hero was reset once built: he comes in from his start point at x 100
    // (pulled towards his running line since the unfreeze), with the map's start boost.
    EXPECT_LT(hero()->getPositionX(), 120);
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
    EXPECT_FLOAT_EQ(layer->getTimeRemain(), 110.0f);
    EXPECT_EQ(layer->getDistanceGoal(), 1600);
    EXPECT_FALSE(layer->getGuideOver());
}

// Two kinds of "no pet" are told apart: -1 is an ordinary choice and leaves no log line, while 5
// and -7 are values that name no kind and are logged. The frames are loaded by hand because no run
// is started here, and a pet needs them.
TEST_F(KXControlLayerTest, SavedPetsOutsideTheThreeKindsGiveARunWithoutPet) {
    stage::SpriteFrameCache::get().addSpriteFramesWithFile("game/game.plist");
    struct Case {
        int saved;
        bool petExpected;
        bool logged;
    };
    for (const Case& c : {Case{-1, false, false}, Case{0, true, false}, Case{2, true, false},
                          Case{5, false, true}, Case{-7, false, true}}) {
        SCOPED_TRACE(c.saved);
        save(SAVE_FIGHT_PET, c.saved);
        clearLog();
        // A fresh layer for each case, so that no pet from the case before is counted. It has no
        // parent, so the RefPtr keeps it alive.
        stage::RefPtr<KXControlLayer> layer(KXControlLayer::create());
        layer->addFightingPet();
        EXPECT_EQ(layer->getPet() != nullptr, c.petExpected);
        EXPECT_EQ(layer->getChildrenCount(), c.petExpected ? 1u : 0u);
        if (c.petExpected) {
            EXPECT_EQ(layer->getPet()->getType(), c.saved);
        }
        EXPECT_EQ(logged("no pet kind"), c.logged);
    }
}

TEST_F(KXControlLayerTest, APetThatCannotBeMadeIsNeitherPlacedNorAdded) {
    // The pet's frame is the hero's: without it createPet gives null.
    save(SAVE_FIGHT_PET, PET_TYPE_CW1);
    stage::RefPtr<KXControlLayer> layer(KXControlLayer::create());
    // The test means something only while the frame is not loaded. If the fixture or an earlier
    // step had loaded the game's frames, the pet would be made, so this is asserted before the
    // call.
    ASSERT_EQ(stage::SpriteFrameCache::get().spriteFrameByName("game_dj_mb.png"), nullptr);
    layer->addFightingPet();
    EXPECT_EQ(layer->getPet(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("Invalid spriteFrameName: game_dj_mb.png"));
}

// The times are probed just before and just after each change: in at 0.8 s, at the centre with the
// first sound at 1.7 s, the second sound at 2.3 s, gone at 2.7 s, and the speed button offered at
// 2.8 s. A change to one step of the banner's motion shifts those after it.
TEST_F(KXControlLayerTest, TheStartBannerCrossesTheScreenAndOffersTheSpeedButton) {
    startRun();
    runUntil(0.79);
    EXPECT_EQ(banner(), nullptr);
    runUntil(0.81);
    stage::Sprite* sprite = banner();
    ASSERT_NE(sprite, nullptr);
    const float halfWidth = sprite->getContentSize().width / 2;
    // Half the width is added because the position is that of the sprite's centre: its left edge
    // stands at 800, just beyond the right side of the screen.
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 800 + halfWidth);
    EXPECT_EQ(sprite->getLocalZOrder(), 1200);

    runUntil(1.68);
    EXPECT_EQ(effectPlays("sound/time_1.ogg"), 0);
    runUntil(1.72);
    EXPECT_EQ(sprite->getPosition(), stage::Vec2(400, 240));
    EXPECT_EQ(effectPlays("sound/time_1.ogg"), 1);
    runUntil(2.28);
    EXPECT_EQ(effectPlays("sound/time_0.ogg"), 0);
    EXPECT_EQ(sprite->getPosition(), stage::Vec2(400, 240));
    runUntil(2.32);
    EXPECT_EQ(effectPlays("sound/time_0.ogg"), 1);
    runUntil(2.68);
    EXPECT_EQ(banner(), sprite);
    runUntil(2.72);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(hud()->calls().count("updateSpeedButton"), 0);
    runUntil(2.78);
    EXPECT_EQ(hud()->calls().count("updateSpeedButton"), 0);
    runUntil(2.82);
    EXPECT_EQ(hud()->calls().count("updateSpeedButton"), 1);
    runUntil(6);
    EXPECT_EQ(hud()->calls().count("updateSpeedButton"), 1);

    // Once shown, the banner is not shown again in this run.
    control()->showGameBegin();
    frames(1);
    EXPECT_EQ(banner(), nullptr);
}

// By 4.0 s a normal run would have offered the speed button and its clock would be below 110, so
// both checks are made well after the moment at which the two kinds of run part.
TEST_F(KXControlLayerTest, ABlackHoleRunShowsTheBannerButNoSpeedOfferAndItsClockStands) {
    startRun(GAME_BLACK_HOLE);
    runUntil(1.0);
    EXPECT_NE(banner(), nullptr);
    runUntil(4.0);
    EXPECT_EQ(hud()->calls().count("updateSpeedButton"), 0);
    EXPECT_FLOAT_EQ(control()->getTimeRemain(), 110.0f);
}

TEST_F(KXControlLayerTest, TheTutorialOverlayHoldsBannerAndClockUntilTheTutorialEnds) {
    // With -1 the tutorial does not end by itself, so the test chooses the moment through
    // showGuideOver. The overlay is still holding the banner at 3.0 s, long after its usual 0.8 s.
    StandInPlay::get().guideSeconds = -1;
    startRun(GAME_NORMAL, true);
    runUntil(3.0);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_FLOAT_EQ(control()->getTimeRemain(), 110.0f);

    // The clock has stood at its full 110 until now. Setting it to 50 makes the reset at the
    // tutorial's end visible, which would otherwise look the same as no change.
    control()->setTimeRemain(50);
    registry()->getGuideLogic()->showGuideOver();
    EXPECT_EQ(cached(SAVE_GAME_GUIDE), 1);
    EXPECT_EQ(stored(SAVE_GAME_GUIDE), 1);
    EXPECT_EQ(registry()->getGuideLogic(), nullptr);
    EXPECT_EQ(registry()->getGuideLayer(), nullptr);
    EXPECT_FLOAT_EQ(control()->getTimeRemain(), 110.0f);
    frames(2);
    EXPECT_NE(banner(), nullptr);
    EXPECT_LT(control()->getTimeRemain(), 110.0f);
}

TEST_F(KXControlLayerTest, InTheHostTheTutorialEndsByItselfAndTheBannerComesOnce) {
    startRun(GAME_NORMAL, true);
    // The control layer's own check at 0.8 s finds the overlay.
    runUntil(1.0);
    EXPECT_EQ(banner(), nullptr);
    ASSERT_NE(registry()->getGuideLayer(), nullptr);
    // 3 s after the script started at load step 70, 30 frames before the unfreeze.
    runUntil(3.0 - 30 * kFrame - kFrame);
    // The unfreeze is time 0 here and the tutorial's 3 s began 30 frames earlier, so it is due at
    // 3.0 s less 30 frames. The overlay is looked for one frame before that and again two frames
    // after it.
    EXPECT_NE(registry()->getGuideLayer(), nullptr);
    runUntil(3.0 - 30 * kFrame + 2 * kFrame);
    EXPECT_EQ(registry()->getGuideLayer(), nullptr);
    EXPECT_EQ(stored(SAVE_GAME_GUIDE), 1);
    EXPECT_NE(banner(), nullptr);
}

// The conditions under which the run clock stands, one per test case; None is the control case
// that shows the clock does run in the same set-up.
enum class ClockHold { None, BlackHole, Overlay, BigSkill, SuperMode };

class KXControlLayerClockTest : public KXControlLayerTest, public ::testing::WithParamInterface<ClockHold> {};

TEST_P(KXControlLayerClockTest, TheClockStandsInABlackHoleRunUnderTheOverlayInABigSkillAndInSuperMode) {
    const ClockHold hold = GetParam();
    startRun(hold == ClockHold::BlackHole ? GAME_BLACK_HOLE : GAME_NORMAL);
    stage::RefPtr<ZQGuideLayer> overlay(ZQGuideLayer::create());
    // The overlay is only registered, not added to the scene: its presence in the registry is
    // enough to hold the clock. The RefPtr keeps it alive, and the registry is cleared at the end
    // of the test before that reference goes.
    if (hold == ClockHold::Overlay) registry()->setGuideLayer(overlay.get());
    if (hold == ClockHold::BigSkill) hero()->setIsInBigSkill(true);
    if (hold == ClockHold::SuperMode) control()->showSuperMode();
    // Set after the hold is in place, so that each case counts from the same 50 s. The 63 frames
    // are 0.9 s, which gives 49.1 on a running clock and 49 on the HUD.
    control()->setTimeRemain(50);
    frames(63);
    if (hold == ClockHold::None) {
        EXPECT_NEAR(control()->getTimeRemain(), 49.1f, 1e-3);
        EXPECT_EQ(lastHud("updateTimeRemain"), 49);
    } else {
        EXPECT_FLOAT_EQ(control()->getTimeRemain(), 50.0f);
    }
    // In super mode the HUD clock shows the super mode's count-down instead.
    if (hold == ClockHold::SuperMode) {
        EXPECT_EQ(lastHud("updateTimeRemain"), 11);
    }
    registry()->setGuideLayer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Holds, KXControlLayerClockTest,
                         ::testing::Values(ClockHold::None, ClockHold::BlackHole, ClockHold::Overlay,
                                           ClockHold::BigSkill, ClockHold::SuperMode));

TEST_F(KXControlLayerTest, PushesTruncatedFiguresToTheHudEveryFrame) {
    startRun();
    map()->setIsMapStop(true);
    // The figures are picked so that rounding would give another result: 3999.9 / 20 is 199.995
    // and shows as 199, 9.5 s shows as 9, and 1 of 3 hit points shows as 33. The map is stopped so
    // that the length stays as set.
    map()->setLength(3999.9f);
    // The coming frame takes its own time off the clock before the push, so one frame is added to
    // arrive at 9.5.
    control()->setTimeRemain(9.5f + kFrame);
    hero()->setHpMax(3);
    hero()->setHp(1);
    control()->score = 1234;
    const long pushes = hud()->calls().count("updateDistance");
    frames(1);
    EXPECT_EQ(hud()->calls().count("updateDistance"), pushes + 1);
    EXPECT_EQ(lastHud("updateDistance", 0), 199);
    EXPECT_EQ(lastHud("updateDistance", 1), 1600);
    EXPECT_EQ(control()->getDistance(), 199);
    EXPECT_EQ(lastHud("updateTimeRemain"), 9);
    EXPECT_EQ(lastHud("updatePlayerHp"), 33);
    // The counter shows the score, not the kills.
    control()->updateForKillCount(3);
    frames(1);
    EXPECT_EQ(lastHud("updateKillCount"), 1234);
    EXPECT_EQ(hud()->calls().count("updateNpcHp"), 0);
    EXPECT_EQ(hud()->calls().count("updateChangeBodyPower"), 0);

    // A boss fight adds the boss bar, a transformed hero the power ring.
    KXNpc* boss = KXNpc::createNpc(1);
    map()->addChild(boss);
    boss->setHpMax(3);
    boss->setHp(2);
    map()->setCurrentBoss(boss);
    map()->setFightWithBoss(true);
    ASSERT_TRUE(hero()->changeSuperMan());
    frames(1);
    // 2 of 3 hit points are 66.7 %, truncated to 66 like the hero's.
    EXPECT_EQ(lastHud("updateNpcHp"), 66);
    // All of the transformation's time is left.
    EXPECT_FLOAT_EQ(lastHud("updateChangeBodyPower"), 100);
}

TEST_F(KXControlLayerTest, TheClockRunningOutShowsTheTimeOverBannerOnce) {
    startRun();
    // Less than one frame's time, so the first update would carry the clock below zero; it is held
    // at 0 instead. The same update freezes the run and locks touches.
    control()->setTimeRemain(0.01f);
    frames(1);
    EXPECT_EQ(hud()->calls().count("showTimeOver"), 1);
    EXPECT_FLOAT_EQ(control()->getTimeRemain(), 0.0f);
    EXPECT_TRUE(control()->isFrozen());
    EXPECT_TRUE(hud()->getIsTouchLock());
    // The banner's end unfreezes the run and kills the hero: his death jump
    // starts in the next frame and ends 1.0 s later with him dead.
    StandInPlay::get().purifySeconds = -1;
    runUntil(1.9 + 3 * kFrame);
    EXPECT_EQ(hero()->getHp(), 0);
    EXPECT_NE(hero()->getActionByTag(KXActor::kDeathActionTag), nullptr);
    EXPECT_FALSE(hud()->getIsTouchLock());
    EXPECT_EQ(effectPlays("sound/V_timeover.ogg"), 1);
    runUntil(1.9 + 1.0 + 3 * kFrame);
    EXPECT_EQ(hero()->getActorState(), HERO_DEAD);
    runUntil(4.0);
    EXPECT_EQ(hud()->calls().count("showTimeOver"), 1);
}

// After 3 - 5 the count is 0 and not -2, and the shortfall is not remembered: adding 2 gives 2.
// The goal is 1600 for each boss level counted from one, so level 7 gives 8 * 1600 = 12800.
TEST_F(KXControlLayerTest, KillsNeverGoBelowZeroAndTheGoalFollowsTheBossLevel) {
    startRun();
    control()->updateForKillCount(3);
    control()->updateForKillCount(-5);
    EXPECT_EQ(control()->getKillCount(), 0);
    control()->updateForKillCount(2);
    EXPECT_EQ(control()->getKillCount(), 2);
    struct Goal {
        int bossLevel;
        int goal;
    };
    for (const Goal& g : {Goal{0, 1600}, Goal{1, 3200}, Goal{7, 12800}}) {
        control()->updateAimMiles(g.bossLevel);
        EXPECT_EQ(control()->getDistanceGoal(), g.goal);
    }
}

// The state is a switch and not a counter: two freezes are undone by a single unfreeze. The child
// count, effect layer and map are noted first, because an unfreeze enters the nodes again and must
// not build the run a second time.
TEST_F(KXControlLayerTest, FreezingIsOnOrOffAndAnUnfreezeRebuildsNothing) {
    startRun();
    const std::size_t children = control()->getChildrenCount();
    KXEffectLayer* effects = registry()->getEffectLayer();
    KXMapLayer* level = map();
    control()->pauseGameAll(true);
    control()->pauseGameAll(true);
    const float length = map()->getLength();
    frames(10);
    EXPECT_FLOAT_EQ(map()->getLength(), length);
    EXPECT_FALSE(hero()->isRunning());

    // One unfreeze releases the run, whoever froze it.
    control()->pauseGameAll(false);
    EXPECT_FALSE(control()->isFrozen());
    EXPECT_TRUE(control()->isRunning());
    frames(10);
    EXPECT_GT(map()->getLength(), length);
    EXPECT_EQ(control()->getChildrenCount(), children);
    EXPECT_EQ(registry()->getEffectLayer(), effects);
    EXPECT_EQ(map(), level);
    // The hero's own timer runs again: his death jump starts the frame after his HP reaches 0.
    hero()->setHp(0);
    frames(1);
    EXPECT_NE(hero()->getActionByTag(KXActor::kDeathActionTag), nullptr);
}

TEST_F(KXControlLayerTest, LeavingTheRunRecordsTheDistanceTaskAndStoresTheTaskBlock) {
    startRun();
    // A running distance task, and task values only in the cache.
    KXGameSave* cache = KXGameSave::sharedGameSave();
    // The ids of the task block are consecutive and both ends belong to it. The last argument,
    // false, keeps a value in the cache, which is why the stored kill progress is still 0 just
    // before the run is left.
    for (int id = SAVE_TASK_KILL_PROGRESS; id <= SAVE_TASK_RESETS; ++id)
        cache->updateValue(id, 0, false);
    cache->updateValue(SAVE_TASK_DISTANCE_PROGRESS, 1, false);
    cache->updateValue(SAVE_TASK_KILL_PROGRESS, 7, false);
    map()->setIsMapStop(true);
    map()->setLength(20 * 123);
    // One frame lets the control layer's update turn the length 2460 into the distance 123, at 20
    // length units each. Added to the task's running value of 1, that makes the 124 expected after
    // leaving.
    frames(1);
    EXPECT_EQ(stored(SAVE_TASK_KILL_PROGRESS), 0);

    scenes()->runSceneWithId(SCENE_START, false);
    EXPECT_EQ(stored(SAVE_TASK_DISTANCE_PROGRESS), 1 + 123);
    EXPECT_EQ(stored(SAVE_TASK_KILL_PROGRESS), 7);
    // Compares the whole block and not just the two values set above, so an id left out when the
    // block is stored shows up by its number.
    for (int id = SAVE_TASK_KILL_PROGRESS; id <= SAVE_TASK_RESETS; ++id)
        EXPECT_EQ(stored(id), cached(id)) << id;
}

}  // namespace
