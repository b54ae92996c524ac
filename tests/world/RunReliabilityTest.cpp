// Runs of the whole run world, normal and black-hole, played by a seeded driver:
// random touches (taps, holds, releases, about three a second), the HUD buttons'
// calls, shots of every kind (some bound to enemies that then leave play or are
// cleared by the gold area), long boss fights ended and super mode started when
// the level waits for it. Runs end by time-over or death, pass the purify game
// and the relive offer (taken every other death) and replay from the result
// screen, so run scenes are built and torn down again and again. The sanitizer
// build plays twenty minutes of each (the DISABLED_ forms, run by
// tools/soak.sh) to find what a long play corrupts or leaks; every build plays
// a few minutes.

#include <gtest/gtest.h>

#include <cstdio>

#include "RunWorldFixture.h"
#include "app/PetStatTable.h"
#include "hud/KXGameHud.h"

namespace {

constexpr double kShortPlaySeconds = 3 * 60;
constexpr double kLongPlaySeconds = 20 * 60;

// How the runs ended and began again, from the HUD's and the switcher's records.
struct RunEnds {
    int runsBuilt = 0;
    int timeOvers = 0;
    int purifyGames = 0;
    int relivesTaken = 0;
    int relivesDeclined = 0;
    int results = 0;
};

class RunReliabilityTest : public runworld::RunWorldFixture {
protected:
    // Plays runs of a type for `seconds` of game clock; the first run has the
    // tutorial. Checks what every play must leave: a clean registry, nothing logged.
    RunEnds playRuns(GAME_TYPE type, double seconds) {
        RunEnds ends;
        bool reliveThisTime = false;
        StandInPlay::get().takeRelive = [&] {
            reliveThisTime = !reliveThisTime;
            (reliveThisTime ? ends.relivesTaken : ends.relivesDeclined)++;
            return reliveThisTime;
        };
        StandInPlay::get().resultChoice = [] { return StandInPlay::ResultChoice::Replay; };
        save(SAVE_GAME_GUIDE, 0);
        save(SAVE_FIGHT_PET, type == GAME_BLACK_HOLE ? PET_TYPE_CW2 : PET_TYPE_CW3);
        switchedTo.clear();
        enterRun(type);
        sinceStart = 0;

        rundriver::RunDriver driver;
        HudCounts seen;
        const KXControlLayer* current = nullptr;
        int runs = 0;
        while (sinceStart < seconds) {
            if (control() != current) {
                current = control();
                if (current != nullptr && ++runs % kShortClockEvery == 0) cutTheClock(type);
            }
            driver.play(sinceStart);
            frames(1);
            seen.read(hud(), ends);
        }
        driver.releaseAll();
        for (int id : switchedTo)
            ends.runsBuilt += id == SCENE_GAME;
        tally = driver.tally();
        report(type, ends, tally);
        expectCleanPlay();
        return ends;
    }

    // What a long play must have gone through: runs ended, the purify game and
    // both answers of the relive offer, replays from the result screen, bosses
    // beaten (the gold area clears the shots' enemies), and in normal runs shots
    // that outlived the monsters they were bound to, and in normal runs runs
    // ended by time-over.
    void expectRunsEndedEveryWay(GAME_TYPE type, const RunEnds& ends) {
        EXPECT_GE(ends.runsBuilt, 2);
        EXPECT_GE(tally.deaths, 2);
        EXPECT_GE(ends.purifyGames, 1);
        EXPECT_GE(ends.relivesTaken, 1);
        EXPECT_GE(ends.relivesDeclined, 1);
        EXPECT_EQ(ends.results, ends.relivesDeclined);
        EXPECT_FALSE(tally.bossesBeaten.empty());
        if (type == GAME_NORMAL) {
            EXPECT_GT(tally.boundEnemiesKilled, 0);
            EXPECT_GE(ends.timeOvers, 1);
        } else {
            EXPECT_EQ(ends.timeOvers, 0);
        }
    }

    rundriver::RunTally tally;

private:
    // The driver's hero seldom outlives the normal run's 110 s clock, which each
    // beaten boss and each relive set back; every third run starts with a short
    // one, so runs end by time-over as well as by death. Black-hole runs have no clock.
    static constexpr int kShortClockEvery = 3;
    static constexpr float kShortClockSeconds = 12;

    void cutTheClock(GAME_TYPE type) {
        if (type == GAME_NORMAL) control()->setTimeRemain(kShortClockSeconds);
    }

    // The HUD is rebuilt with every run: its counts are taken per HUD.
    struct HudCounts {
        const KXGameHud* hud = nullptr;
        long timeOvers = 0;
        long purifyGames = 0;
        long results = 0;

        void read(const KXGameHud* current, RunEnds& ends) {
            if (current == nullptr) return;
            if (current != hud) *this = HudCounts{current};
            const CallRecord& calls = current->calls();
            ends.timeOvers += static_cast<int>(calls.count("showTimeOver") - timeOvers);
            ends.purifyGames += static_cast<int>(calls.count("showClearEarth") - purifyGames);
            ends.results += static_cast<int>(calls.count("showGameOverMsg") - results);
            timeOvers = calls.count("showTimeOver");
            purifyGames = calls.count("showClearEarth");
            results = calls.count("showGameOverMsg");
        }
    };

    static void report(GAME_TYPE type, const RunEnds& ends, const rundriver::RunTally& tally) {
        std::printf(
            "%s: %d runs, %d deaths, %d time-overs, %d purify games, relives %d taken %d declined, %d "
            "results; bosses beaten:%s %d fights ended by the driver, %d super modes started by it; %d "
            "shots, %d bound, %d bound enemies killed; %d touches\n",
            type == GAME_BLACK_HOLE ? "black hole" : "normal", ends.runsBuilt, tally.deaths, ends.timeOvers,
            ends.purifyGames, ends.relivesTaken, ends.relivesDeclined, ends.results,
            bossesByType(tally).c_str(), tally.bossFightsEnded, tally.superModesStarted, tally.shots,
            tally.boundShots, tally.boundEnemiesKilled, tally.touches);
    }

    void expectCleanPlay() {
        EXPECT_GT(tally.touches, 0);
        EXPECT_GT(tally.boundShots, 0);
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
};

TEST_F(RunReliabilityTest, AFewMinutesOfNormalRunsPlayCleanly) {
    playRuns(GAME_NORMAL, kShortPlaySeconds);
}

TEST_F(RunReliabilityTest, AFewMinutesOfBlackHoleRunsPlayCleanly) {
    playRuns(GAME_BLACK_HOLE, kShortPlaySeconds);
}

TEST_F(RunReliabilityTest, DISABLED_TwentyMinutesOfNormalRunsEndAndStartAgainCleanly) {
    expectRunsEndedEveryWay(GAME_NORMAL, playRuns(GAME_NORMAL, kLongPlaySeconds));
}

TEST_F(RunReliabilityTest, DISABLED_TwentyMinutesOfBlackHoleRunsEndAndStartAgainCleanly) {
    expectRunsEndedEveryWay(GAME_BLACK_HOLE, playRuns(GAME_BLACK_HOLE, kLongPlaySeconds));
}

}  // namespace
