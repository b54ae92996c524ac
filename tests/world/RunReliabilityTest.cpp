// Twenty minutes of play through the stand-ins of the run interface: scripted
// random touches (taps, holds, releases, about three a second), runs that end
// by time-over, pass the purify game and the relive offer (taken every other
// death) and replay from the result screen, so run scenes are built and torn
// down again and again. The sanitizer build runs it to find what a long play
// corrupts or leaks.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "RunSceneFixture.h"
#include "world/KXEffectLayer.h"
#include "world/ZQComboLayer.h"

namespace {

constexpr double kPlaySeconds = 20 * 60;
constexpr double kTouchesPerSecond = 3;
constexpr int kFingers = 3;

class RunReliabilityTest : public runscene::RunSceneFixture {
protected:
    // One scripted player: touches at random moments and places, some held.
    struct Player {
        std::mt19937 random{20260301};
        std::map<int, double> heldUntil;  // finger -> release time
        double nextTouch = 0;

        double uniform(double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(random);
        }
    };

    void touchAsPlayer(Player& player, double now) {
        for (auto it = player.heldUntil.begin(); it != player.heldUntil.end();) {
            if (it->second > now) {
                ++it;
                continue;
            }
            touchEnded(it->first, 400, 200);
            it = player.heldUntil.erase(it);
        }
        if (now < player.nextTouch) return;
        player.nextTouch = now + player.uniform(0, 2 / kTouchesPerSecond);
        const int finger = static_cast<int>(player.uniform(0, kFingers));
        if (player.heldUntil.count(finger) != 0) return;
        const float x = static_cast<float>(player.uniform(0, 800));
        const float y = static_cast<float>(player.uniform(0, 480));
        touchBegan(finger, x, y);
        // Half the touches are taps, the others holds of up to two seconds.
        player.heldUntil[finger] = now + (player.uniform(0, 1) < 0.5 ? 0 : player.uniform(0.1, 2.0));
    }

    // Now and then the run gets what a fight gives it: effects, combo hits, a super mode.
    void playTheRun(Player& player) {
        KXControlLayer* run = control();
        if (run == nullptr || run->isFrozen() || hud() == nullptr) return;
        const double draw = player.uniform(0, 1);
        KXEffectLayer* effects = registry()->getEffectLayer();
        if (draw < 0.02)
            effects->playAnimateForBomb(stage::Vec2(400, 200), static_cast<int>(player.uniform(0, 11)));
        if (draw < 0.01)
            effects->playAnimateForBombSprite(stage::Vec2(300, 150), static_cast<int>(player.uniform(0, 18)),
                                              stage::Vec2(500, 150), 0.1f);
        if (draw < 0.01)
            effects->showLabelBMFont(1 + static_cast<int>(player.uniform(0, 6)), stage::Vec2(300, 300), "42");
        if (draw < 0.01 && run->getComboLayer() != nullptr) run->getComboLayer()->showCombo(1);
        if (draw < 0.0002) run->showSuperMode();
    }
};

TEST_F(RunReliabilityTest, TwentyMinutesOfRunsWithRandomTouchesEndAndStartAgainCleanly) {
    bool reliveThisTime = false;
    int relivesTaken = 0;
    int relivesDeclined = 0;
    StandInPlay::get().takeRelive = [&] {
        reliveThisTime = !reliveThisTime;
        (reliveThisTime ? relivesTaken : relivesDeclined)++;
        return reliveThisTime;
    };
    StandInPlay::get().resultChoice = [] { return StandInPlay::ResultChoice::Replay; };
    save(SAVE_GAME_GUIDE, 0);
    enterRun();
    sinceStart = 0;

    Player player;
    while (sinceStart < kPlaySeconds) {
        touchAsPlayer(player, sinceStart);
        playTheRun(player);
        frames(1);
    }

    // Each run lasts two clocks of 110 s, so about five replays.
    int runsBuilt = 0;
    for (int id : switchedTo)
        runsBuilt += id == SCENE_GAME;
    EXPECT_GE(runsBuilt, 4);
    EXPECT_GE(relivesTaken, 4);
    EXPECT_GE(relivesDeclined, 4);
    EXPECT_EQ(currentScene(), SCENE_GAME);
    // The registry names the current run only.
    ASSERT_NE(registry()->getGameScene(), nullptr);
    if (control() != nullptr) {
        EXPECT_EQ(control()->getParent(), registry()->getGameScene());
    }
    // The first run's tutorial ended and was never started again.
    EXPECT_EQ(stored(SAVE_GAME_GUIDE), 1);
    EXPECT_EQ(registry()->getGuideLogic(), nullptr);
    // Nothing the runs needed was missing, and nothing was refused on the way.
    for (const auto& line : logLines())
        ADD_FAILURE() << line.tag << ": " << line.text;
}

}  // namespace
