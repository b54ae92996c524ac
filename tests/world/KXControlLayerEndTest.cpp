// The control layer's second half: super mode with its tap power bar, the
// check that follows the hero's death, the relive, and the end of the run that
// credits the run and opens the result screen.

#include <gtest/gtest.h>

#include "RunSceneFixture.h"
#include "actors/KXNpc.h"
#include "hud/KXClearEarth.h"
#include "hud/KXMiniMap.h"
#include "screens/ZQGameCountLayer.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"

namespace {

class KXControlLayerEndTest : public runscene::RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        startRun();
        // Past the start banner, on the start road: the level stands meanwhile, so
        // that no gap or enemy reaches the unattended hero.
        map()->setIsMapStop(true);
        runUntil(3.0);
        map()->setIsMapStop(false);
    }

    static KXMiniMap* bar() { return control()->getMiniMap(); }
    static float buttonY() { return hud()->getTransformButton()->getPositionY(); }
    static stage::Node* purifyGame() { return hud()->getChildByTag(91013); }

    // The gold area's banners sliding over the run.
    static int goldAreaBanners() {
        const stage::SpriteFrame* frame =
            stage::SpriteFrameCache::get().spriteFrameByName("eff_wz_cjjl1.png");
        int banners = 0;
        for (stage::Node* child : control()->getChildren()) {
            const auto* sprite = dynamic_cast<stage::Sprite*>(child);
            banners += sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
        }
        return banners;
    }

    // The hero dies: his HP goes to 0, his own timer starts the death jump, and
    // he is dead at its end, 1.0 s later. Returns in the frame he is marked dead.
    void killHero() {
        hero()->setHp(0);
        for (int i = 0; i < 2 * 70 && hero()->getActorState() != HERO_DEAD; ++i)
            frames(1);
        ASSERT_EQ(hero()->getActorState(), HERO_DEAD);
    }
};

TEST_F(KXControlLayerEndTest, SuperModeLastsTwelveSecondsAndASecondStartChangesNothing) {
    const float buttonAtRest = buttonY();
    hero()->setHp(10);
    map()->extraSpeed(20, 700);
    control()->showSuperMode();
    EXPECT_TRUE(control()->getIsInSuperMode());
    EXPECT_EQ(hero()->getHp(), hero()->getHpMax());
    // fly(14, true): a forced flight.
    EXPECT_TRUE(hero()->getIsFlying());
    EXPECT_EQ(hero()->getActorState(), HERO_FLY);
    const stage::Action* flight = hero()->getActionByTag(KXActor::kFlyActionTag);
    ASSERT_NE(flight, nullptr);
    // The gold area starts: the level stops, cleared, behind its banner.
    EXPECT_TRUE(map()->getSuperMode());
    EXPECT_TRUE(map()->getIsMapStop());
    EXPECT_TRUE(map()->getBoxArray()->empty());
    EXPECT_EQ(goldAreaBanners(), 1);
    EXPECT_EQ(bar()->calls().count("showBox"), 1);
    EXPECT_EQ(bar()->calls().last("showBox")[0], 0);
    EXPECT_EQ(bar()->getGiftRank(), 0);
    EXPECT_EQ(hud()->calls().count("changeControls"), 1);
    EXPECT_EQ(hud()->calls().count("resetTouchCount"), 1);

    frames(1);
    EXPECT_EQ(hud()->calls().last("updateTimeRemain")[0], 11);
    EXPECT_TRUE(bar()->isVisible());
    control()->showSuperMode();
    EXPECT_EQ(hero()->getActionByTag(KXActor::kFlyActionTag), flight);
    EXPECT_EQ(goldAreaBanners(), 1);
    EXPECT_EQ(hud()->calls().count("changeControls"), 1);

    const double started = sinceStart - kFrame;
    runUntil(started + 0.31);
    EXPECT_FLOAT_EQ(buttonY(), buttonAtRest + 50);
    // The run clock stands while super mode lasts.
    const float clock = control()->getTimeRemain();
    runUntil(started + 11.98);
    EXPECT_TRUE(control()->getIsInSuperMode());
    EXPECT_FLOAT_EQ(control()->getTimeRemain(), clock);
    // The gold area's boss came in at 2 s and is still there.
    EXPECT_TRUE(map()->getNpcArray()->contains(map()->getSuperModeBoss()));

    runUntil(started + 12.01);
    EXPECT_FALSE(control()->getIsInSuperMode());
    // The boss leaves: out of the enemy list, on his way back out of sight.
    EXPECT_FALSE(map()->getNpcArray()->contains(map()->getSuperModeBoss()));
    EXPECT_TRUE(map()->getSuperMode());
    // The speed boost running at the start was ended with super mode.
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 0.0f);
    EXPECT_EQ(bar()->calls().count("hideBox"), 1);
    EXPECT_FLOAT_EQ(bar()->getPercentOfPowerBar(), 0.0f);
    EXPECT_EQ(hud()->calls().count("changeControls"), 2);
    EXPECT_GT(buttonY(), buttonAtRest + 40);
    frames(1);
    EXPECT_FALSE(bar()->isVisible());
    runUntil(started + 12.35);
    EXPECT_FLOAT_EQ(buttonY(), buttonAtRest);
    EXPECT_LT(control()->getTimeRemain(), clock);
}

TEST_F(KXControlLayerEndTest, TapsFillTheBarOpenTheThreeBoxesAndThenDoNothing) {
    control()->showSuperMode();
    struct Step {
        int taps;
        int rank;
        float percent;
    };
    // 2.5 a tap: 40 taps fill the bar and open a box.
    for (const Step& step :
         {Step{39, 0, 97.5f}, Step{1, 1, 0}, Step{40, 2, 0}, Step{40, 3, 100}, Step{5, 3, 100}}) {
        for (int i = 0; i < step.taps; ++i)
            control()->updateTapBarPercent(2.5f);
        EXPECT_EQ(bar()->getGiftRank(), step.rank);
        EXPECT_FLOAT_EQ(bar()->getPercentOfPowerBar(), step.percent);
    }
    EXPECT_EQ(bar()->calls().count("openBox"), 3);
}

TEST_F(KXControlLayerEndTest, InSuperModeAFirstFingerOnTheVisibleBossFillsTheBar) {
    control()->showSuperMode();
    // The level brings its super-mode boss into the gold area after 2 s, and it
    // is at its place (650, 300), on the screen, 0.5 s later.
    runUntil(sinceStart + 2.55);
    ASSERT_TRUE(map()->getSuperModeBoss()->isVisible());
    auto heroShots = [] {
        int shots = 0;
        for (const KXBox* shot : *map()->getBulletArray())
            shots += shot != nullptr && shot->getType() == BOX_STAR_HAND_BULLET && !shot->getIsRemove();
        return shots;
    };
    const int shotsBefore = heroShots();
    // Every draw fires the hero's shot (three in ten fire none).
    for (int i = 0; i < 10; ++i)
        stage::GameRandom::get().pushScriptedUnit(0.1);
    const int stateBefore = hero()->getActorState();
    touchBegan(1, 600, 300);
    touchBegan(2, 500, 300);  // a second finger while the first is down does nothing
    EXPECT_FLOAT_EQ(bar()->getPercentOfPowerBar(), 2.5f);
    touchEnded(2, 500, 300);
    touchEnded(1, 600, 300);
    tap(1, 600, 300);
    EXPECT_FLOAT_EQ(bar()->getPercentOfPowerBar(), 5.0f);
    stage::GameRandom::get().clearScript();
    // Each of the two taps shot at the boss; none jumped or attacked.
    EXPECT_EQ(heroShots(), shotsBefore + 2);
    EXPECT_EQ(hero()->getActorState(), stateBefore);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_NONE);

    map()->getSuperModeBoss()->setVisible(false);
    tap(1, 600, 300);
    EXPECT_FLOAT_EQ(bar()->getPercentOfPowerBar(), 5.0f);
}

struct DeathCase {
    int rank;
    int kills;
    bool purify;
    int crystals;
};

class KXControlLayerDeathTest : public KXControlLayerEndTest,
                                public ::testing::WithParamInterface<DeathCase> {};

TEST_P(KXControlLayerDeathTest, TheFirstDeadFrameOpensThePurifyGameOrTheReliveOffer) {
    const DeathCase& c = GetParam();
    StandInPlay::get().purifySeconds = -1;
    save(SAVE_CLEAR_EARTH_RANK, c.rank);
    save(SAVE_CLEAR_EARTH_SJ, 0);
    control()->updateForKillCount(c.kills);
    hero()->setHp(0);
    frames(1);
    EXPECT_FALSE(control()->isDeathHandled());
    // The death jump ends in the action step of a frame: the control layer's
    // update of that same frame finds the hero dead.
    killHero();
    EXPECT_TRUE(control()->isDeathHandled());
    EXPECT_TRUE(control()->isFrozen());
    EXPECT_EQ(hud()->calls().count("showReliveBt"), c.purify ? 0 : 1);
    EXPECT_EQ(hud()->calls().count("showClearEarth"), c.purify ? 1 : 0);
    ASSERT_EQ(purifyGame() != nullptr, c.purify);
    if (c.purify) {
        EXPECT_EQ(purifyGame()->getLocalZOrder(), 91013);
        EXPECT_EQ(stored(SAVE_CLEAR_EARTH_SJ), c.crystals);
    }
    // Later dead frames change nothing.
    frames(30);
    EXPECT_EQ(hud()->calls().count("showReliveBt"), c.purify ? 0 : 1);
    EXPECT_EQ(hud()->calls().count("showClearEarth"), c.purify ? 1 : 0);
}

// A clean planet (rank 7) goes straight to the relive offer; one crystal per kill, 1 to 25.
INSTANTIATE_TEST_SUITE_P(RanksAndKills, KXControlLayerDeathTest,
                         ::testing::Values(DeathCase{7, 3, false, 0}, DeathCase{6, 0, true, 1},
                                           DeathCase{6, 40, true, 25}, DeathCase{0, 12, true, 12}));

TEST_F(KXControlLayerEndTest, UsingUpThePurifyCrystalsOpensTheReliveOfferAndCountsTheTask) {
    StandInPlay::get().purifySeconds = -1;
    KXGameSave::sharedGameSave()->updateValue(SAVE_TASK_CLEAR_EARTH_PROGRESS, 1, false);
    killHero();
    frames(1);
    auto* purify = dynamic_cast<KXClearEarth*>(purifyGame());
    ASSERT_NE(purify, nullptr);
    EXPECT_EQ(purify->getType(), KXClearEarth::kRunType);
    purify->useUpCrystals();
    EXPECT_EQ(hud()->calls().count("showReliveBt"), 1);
    EXPECT_EQ(cached(SAVE_TASK_CLEAR_EARTH_PROGRESS), 2);
    frames(1);
    EXPECT_EQ(purifyGame(), nullptr);
    EXPECT_TRUE(control()->isFrozen());
}

TEST_F(KXControlLayerEndTest, AReliveRestartsTheClockAndTheNextDeathIsHandledAgain) {
    save(SAVE_CLEAR_EARTH_RANK, 7);
    save(SAVE_EXP, 5);
    hero()->setExp(77);
    StandInPlay::get().takeRelive = [] { return true; };
    control()->setTimeRemain(20);
    killHero();
    frames(1);
    ASSERT_EQ(hud()->calls().count("showReliveBt"), 1);
    const double offered = sinceStart;
    runUntil(offered + 2.98);
    EXPECT_TRUE(control()->isFrozen());
    EXPECT_EQ(hero()->getActorState(), HERO_DEAD);
    runUntil(offered + 3.02);
    EXPECT_FALSE(control()->isFrozen());
    // Relived: full hit points, flying back in from his start point.
    EXPECT_EQ(hero()->getHp(), hero()->getHpMax());
    EXPECT_NE(hero()->getActorState(), HERO_DEAD);
    EXPECT_FALSE(control()->isDeathHandled());
    EXPECT_NEAR(control()->getTimeRemain(), 110.0f, 0.05f);
    EXPECT_EQ(stored(SAVE_EXP), 5);

    // The stage banner crosses from the left.
    stage::Node* lower = registry()->getEffectLayer()->getLowerEffectLayer();
    stage::Sprite* banner = childShowing(lower, "game_jsby_1.png");
    ASSERT_NE(banner, nullptr);
    const float halfWidth = banner->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(banner->getPositionX(), -halfWidth);
    const double relived = sinceStart - kFrame;
    runUntil(relived + 0.92);
    EXPECT_EQ(banner->getPosition(), stage::Vec2(400, 240));
    runUntil(relived + 1.92);
    EXPECT_EQ(childShowing(lower, "game_jsby_1.png"), nullptr);

    killHero();
    frames(1);
    EXPECT_EQ(hud()->calls().count("showReliveBt"), 2);
    EXPECT_EQ(stored(SAVE_EXP), 5);
}

struct CreditCase {
    int giftTaken;
    int gold;
    int stones;
    int goldCredited;
};

class KXControlLayerCreditTest : public KXControlLayerEndTest,
                                 public ::testing::WithParamInterface<CreditCase> {};

TEST_P(KXControlLayerCreditTest, TheEndStopsTheMapAndOpensTheResultWithTheRunsGoldAndStones) {
    const CreditCase& c = GetParam();
    save(SAVE_GIFT_ZC_TAKEN, c.giftTaken);
    save(SAVE_GOLD, 100);
    save(SAVE_GL_STONE, 4);
    save(SAVE_EXP, 0);
    hero()->setGoldCount(c.gold);
    hero()->setGlCount(c.stones);
    hero()->setExp(42);
    control()->updateForKillCount(6);
    control()->showSuperMode();

    control()->showGameOver();
    EXPECT_TRUE(map()->getIsMapStop());
    const float length = map()->getLength();
    const double ended = sinceStart;
    runUntil(ended + 0.38);
    EXPECT_FLOAT_EQ(map()->getLength(), length);
    EXPECT_EQ(stored(SAVE_EXP), 0);
    EXPECT_EQ(hud()->getCountLayer(), nullptr);
    // Its timers are stopped: the super mode's count-down with them.
    EXPECT_TRUE(control()->getIsInSuperMode());
    runUntil(ended + 0.42);
    EXPECT_EQ(stored(SAVE_EXP), 42);
    EXPECT_TRUE(control()->isFrozen());
    ZQGameCountLayer* result = hud()->getCountLayer();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result, hud()->getChildByTag(91012));
    EXPECT_EQ(result->getLocalZOrder(), 91012);
    EXPECT_EQ(result->getKills(), 6);
    EXPECT_EQ(result->getMiles(), control()->getDistance());
    EXPECT_EQ(stored(SAVE_GOLD), 100 + c.goldCredited);
    EXPECT_EQ(stored(SAVE_GL_STONE), 4 + c.stones);
    EXPECT_EQ(stage::AudioEngine::get().getBackgroundMusic(), "");
    frames(2);
    EXPECT_EQ(effectPlays("sound/successbuy.ogg"), 1);
}

// 30 % of the coins, truncated once; three times as much with the gift pack taken.
INSTANTIATE_TEST_SUITE_P(GoldAndGift, KXControlLayerCreditTest,
                         ::testing::Values(CreditCase{0, 10, 0, 3}, CreditCase{1, 10, 2, 9},
                                           CreditCase{0, 7, 1, 2}, CreditCase{1, 7, 0, 6}));

class KXControlLayerResultTest : public KXControlLayerEndTest,
                                 public ::testing::WithParamInterface<StandInPlay::ResultChoice> {};

TEST_P(KXControlLayerResultTest, TheResultScreenGoesBackToTheLobbyOrReplaysTheSameKindOfRun) {
    const StandInPlay::ResultChoice choice = GetParam();
    registry()->setGameType(GAME_BLACK_HOLE);
    StandInPlay::get().resultChoice = [choice] { return choice; };
    KXGameScene* run = registry()->getGameScene();
    control()->showGameOver();
    runUntil(sinceStart + 0.42);
    ASSERT_NE(hud()->getCountLayer(), nullptr);
    switchedTo.clear();
    runUntil(sinceStart + 3.02);
    ASSERT_EQ(switchedTo.size(), 1u);
    EXPECT_EQ(switchedTo[0], choice == StandInPlay::ResultChoice::Replay ? SCENE_GAME : SCENE_START);
    EXPECT_NE(registry()->getGameScene(), run);
    EXPECT_EQ(registry()->getGameType(), GAME_BLACK_HOLE);
}

INSTANTIATE_TEST_SUITE_P(Choices, KXControlLayerResultTest,
                         ::testing::Values(StandInPlay::ResultChoice::BackToLobby,
                                           StandInPlay::ResultChoice::Replay));

}  // namespace
