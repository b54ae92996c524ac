// Thirty minutes of game clock of one black-hole run (a boss every 320 points)
// and of one normal run, played by the seeded driver with a strong hero (saved
// level 100, attributes 30) and a pet, every relive taken, so each run goes on
// for the whole time, until the seven stage bosses of a cycle have fallen. Each
// reports, minute by minute, the frame time, the live engine objects (nodes of
// the scene and of the level's pools, with their running actions) and the
// resident memory, and checks that nothing grows without bound (see
// expectNoGrowth); after the run no road piece is held outside the level's
// live list. The same seed played twice gives the same score, kills and deaths.
//
// Disabled by default (thirty minutes each, twice). tools/soak.sh runs them;
// the growth figures are checked only outside AddressSanitizer, which keeps
// freed memory in quarantine and slows frames unevenly. A few minutes of both,
// twice, check the same-seed replay in every build.

#include <gtest/gtest.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "RunWorldFixture.h"
#include "app/PetStatTable.h"
#include "stage/audio/AudioEngine.h"
#include "stage/core/ActionManager.h"
#include "stage/core/Director.h"
#include "stage/media/Sprite.h"
#include "world/KXBox.h"
#include "world/KXMapLayerTables.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresGrowth = false;
#else
constexpr bool kMeasuresGrowth = true;
#endif

constexpr int kSoakMinutes = 30;
constexpr int kShortMinutes = 3;
// A run goes on past its minutes until every stage boss of a cycle has fallen.
constexpr int kMostExtraMinutes = 30;
constexpr int kStageBossKinds = 7;
constexpr int kFramesPerMinute = 70 * 60;
// The census walks the scene every few frames; the mean of a minute is kept.
constexpr int kFramesPerCensus = 10;
constexpr std::size_t kSpanMinutes = 5;
// Effects and shots still in flight after a return: a few percent of the scene.
constexpr double kSceneObjectsSpread = 0.05;
constexpr int kSavedLevel = 100;
constexpr int kSavedAttributes = 30;
constexpr std::uint32_t kSeed = 20260301;

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A node, its subtree and their running actions.
std::size_t liveObjectsUnder(const stage::Node* node) {
    std::size_t count = 1 + stage::Director::get().getActionManager().numberOfRunningActionsInTarget(node);
    for (const stage::Node* child : node->getChildren())
        count += liveObjectsUnder(child);
    return count;
}

// The running scene's objects and what waits in the level's pools outside it.
std::size_t liveEngineObjects(const KXMapLayer* map) {
    const stage::Scene* scene = stage::Director::get().getRunningScene();
    std::size_t count = scene != nullptr ? liveObjectsUnder(scene) : 0;
    if (map == nullptr) return count;
    for (int type = 0; type < kBoxTypeCount; ++type)
        if (const KXMapLayer::BoxList* pool = map->getBoxFreeArray(type))
            for (const KXBox* box : *pool)
                if (box->getParent() == nullptr) count += liveObjectsUnder(box);
    for (int index = 0; index < kRoadSpriteCount; ++index)
        for (const stage::Sprite* tile : *map->getRoadSpriteFreeArray(index))
            if (tile->getParent() == nullptr) count += liveObjectsUnder(tile);
    return count;
}

bool isRoadPiece(int type) {
    return type >= BOX_BLANK && type <= BOX_ROAD_GOLD;
}

// Road pieces (segments and gap pieces) under a node that the level's live list does not hold.
int roadPiecesOutsideTheList(const stage::Node* node, const KXMapLayer* map) {
    int count = 0;
    for (const stage::Node* child : node->getChildren()) {
        const auto* box = dynamic_cast<const KXBox*>(child);
        if (box != nullptr && isRoadPiece(box->getType()) && !map->getBoxArray()->contains(box)) ++count;
        count += roadPiecesOutsideTheList(child, map);
    }
    return count;
}

struct Minute {
    double meanFrameMicroseconds = 0;  // thread CPU time of the frames
    double meanLiveObjects = 0;
    double residentMegabytes = 0;
    double heapMegabytes = 0;
    // Like with like, whatever the minute's mix of fights, waits and gold areas:
    // the frames of super mode (the same gold road and boss every time), and the
    // census in the frame after each return from the gold area (the level just
    // cleared and its base road laid), of the scene alone and with the pools.
    double superModeMicroseconds = 0;
    int superModeFrames = 0;
    double sceneObjectsAfterReturns = 0;
    double objectsAfterReturns = 0;
    int returns = 0;
};

// Sums of the phase-aligned figures over a span of minutes.
struct Span {
    double superModeMicroseconds = 0;
    int superModeFrames = 0;
    double sceneObjectsAfterReturns = 0;
    double objectsAfterReturns = 0;
    int returns = 0;

    double meanSuperModeFrame() const {
        return superModeFrames > 0 ? superModeMicroseconds / superModeFrames : 0;
    }
    double meanSceneObjectsAfterReturn() const {
        return returns > 0 ? sceneObjectsAfterReturns / returns : 0;
    }
    double meanObjectsAfterReturn() const { return returns > 0 ? objectsAfterReturns / returns : 0; }
};

Span spanOf(const std::vector<Minute>& minutes, std::size_t from, std::size_t to) {
    Span span;
    for (std::size_t i = from; i < to && i < minutes.size(); ++i) {
        span.superModeMicroseconds += minutes[i].superModeMicroseconds;
        span.superModeFrames += minutes[i].superModeFrames;
        span.sceneObjectsAfterReturns += minutes[i].sceneObjectsAfterReturns;
        span.objectsAfterReturns += minutes[i].objectsAfterReturns;
        span.returns += minutes[i].returns;
    }
    return span;
}

struct Soak {
    std::vector<Minute> minutes;
    rundriver::RunTally tally;
    int score = 0;
    int kills = 0;
    int roadPiecesOutside = 0;  // in the scene, plus those in the road pieces' pools
};

class RunSoakTest : public runworld::RunWorldFixture {
protected:
    // One run of a type played for `minutes` of game clock (then, when asked, on
    // until every stage boss of a cycle has fallen); every relive is taken.
    Soak soak(GAME_TYPE type, int minutes, bool untilEveryStageBossFell) {
        raiseSavedLevels(kSavedLevel, kSavedAttributes);
        save(SAVE_FIGHT_PET, type == GAME_BLACK_HOLE ? PET_TYPE_CW1 : PET_TYPE_CW2);
        StandInPlay::get().takeRelive = [] { return true; };
        startRun(type);
        rundriver::RunDriverOptions options;
        options.seed = kSeed;
        rundriver::RunDriver driver(options);

        Soak result;
        const int most = minutes + (untilEveryStageBossFell ? kMostExtraMinutes : 0);
        for (int minute = 0; minute < most; ++minute) {
            if (minute >= minutes && allStageBossesFell(driver.tally())) break;
            result.minutes.push_back(playMinute(driver));
        }
        driver.releaseAll();
        result.tally = driver.tally();
        if (control() != nullptr) {
            result.score = control()->score;
            result.kills = control()->getKillCount();
            result.roadPiecesOutside = roadPiecesOutsideTheList(map(), map());
            for (int kind = BOX_BLANK; kind <= BOX_ROAD_GOLD; ++kind)
                if (const KXMapLayer::BoxList* pool = map()->getBoxFreeArray(kind))
                    result.roadPiecesOutside += static_cast<int>(pool->count());
        }
        return result;
    }

    Minute playMinute(rundriver::RunDriver& driver) {
        Minute minute;
        double spent = 0;
        double objects = 0;
        int censuses = 0;
        for (int frame = 0; frame < kFramesPerMinute; ++frame) {
            driver.play(sinceStart);
            const bool inSuperMode = control()->getIsInSuperMode();
            const bool inGoldArea = map()->getSuperMode();
            const double start = threadCpuMicroseconds();
            frames(1);
            const double spentNow = threadCpuMicroseconds() - start;
            spent += spentNow;
            if (inSuperMode) {
                minute.superModeMicroseconds += spentNow;
                ++minute.superModeFrames;
            }
            if (inGoldArea && !map()->getSuperMode()) {
                minute.sceneObjectsAfterReturns += static_cast<double>(liveEngineObjects(nullptr));
                minute.objectsAfterReturns += static_cast<double>(liveEngineObjects(map()));
                ++minute.returns;
            }
            if (frame % kFramesPerCensus != 0) continue;
            objects += static_cast<double>(liveEngineObjects(map()));
            ++censuses;
        }
        // The audio engine's record of requests is the tests' instrument, capped
        // at 10000 entries: left alone it would fill the heap for most of an hour.
        stage::AudioEngine::get().clearLog();
        minute.meanFrameMicroseconds = spent / kFramesPerMinute;
        minute.meanLiveObjects = objects / censuses;
        minute.residentMegabytes = residentMegabytes();
        minute.heapMegabytes = heapMegabytes();
        return minute;
    }

    static bool allStageBossesFell(const rundriver::RunTally& tally) {
        return static_cast<int>(tally.bossesBeaten.size()) >= kStageBossKinds;
    }

    // Minutes 2 to 6 against the last five.
    static Span earlySpan(const Soak& soak) { return spanOf(soak.minutes, 1, 1 + kSpanMinutes); }
    static Span lateSpan(const Soak& soak) {
        return spanOf(soak.minutes, soak.minutes.size() - kSpanMinutes, soak.minutes.size());
    }

    // Every minute, the second against the last, the phase-aligned spans, and
    // what the run went through.
    void report(GAME_TYPE type, const Soak& soak) {
        const char* name = type == GAME_BLACK_HOLE ? "black hole" : "normal";
        std::printf("%s run, %zu minutes (frame time: thread CPU; live objects: mean of the minute):\n", name,
                    soak.minutes.size());
        for (std::size_t i = 0; i < soak.minutes.size(); ++i) {
            const Minute& m = soak.minutes[i];
            std::printf(
                "  minute %2zu: %6.1f us/frame, %5.0f live objects, %6.2f MB resident, %5.2f MB heap\n",
                i + 1, m.meanFrameMicroseconds, m.meanLiveObjects, m.residentMegabytes, m.heapMegabytes);
        }
        const Minute& second = soak.minutes[1];
        const Minute& last = soak.minutes.back();
        std::printf(
            "  minute 2 / last: %.1f / %.1f us/frame, %.0f / %.0f live objects, %.2f / %.2f MB resident\n",
            second.meanFrameMicroseconds, last.meanFrameMicroseconds, second.meanLiveObjects,
            last.meanLiveObjects, second.residentMegabytes, last.residentMegabytes);
        const Span early = earlySpan(soak);
        const Span late = lateSpan(soak);
        std::printf(
            "  minutes 2-6 / last 5: super-mode frames %.1f / %.1f us (%d / %d frames); after a return from "
            "the "
            "gold area (%d / %d returns), live objects of the scene %.1f / %.1f, with the pools %.1f / "
            "%.1f\n",
            early.meanSuperModeFrame(), late.meanSuperModeFrame(), early.superModeFrames,
            late.superModeFrames, early.returns, late.returns, early.meanSceneObjectsAfterReturn(),
            late.meanSceneObjectsAfterReturn(), early.meanObjectsAfterReturn(),
            late.meanObjectsAfterReturn());
        std::printf(
            "  score %d, kills %d, deaths %d; bosses beaten by type:%s %d fights ended by the driver, %d "
            "super "
            "modes started by it; %d shots (%d bound); road pieces outside the live list %d\n",
            soak.score, soak.kills, soak.tally.deaths, bossesByType(soak.tally).c_str(),
            soak.tally.bossFightsEnded, soak.tally.superModesStarted, soak.tally.shots, soak.tally.boundShots,
            soak.roadPiecesOutside);
    }

    // A minute's mean depends on its mix of boss fights, waits for super mode
    // (gap pieces of a few points each fill the road) and gold areas, and the
    // run grows harder by design: every 8 stages a boss brings one more escort
    // (up to 4), each a boss with its gifts and hazards, so the pools' high-water
    // marks (and the frames, which step every pooled object's paused timers)
    // rise until stage 32 and then stay. Those figures are reported; what is
    // checked is what no design makes grow: the scene's own objects once the
    // gold area has cleared the level (early against late, within the spread of
    // a few returns' effects and shots in flight) and the resident memory.
    void expectNoGrowth(const Soak& soak) {
        ASSERT_GE(soak.minutes.size(), 1 + 2 * kSpanMinutes);
        if (!kMeasuresGrowth) return;
        const Span early = earlySpan(soak);
        const Span late = lateSpan(soak);
        ASSERT_GT(early.returns, 0);
        ASSERT_GT(late.returns, 0);
        EXPECT_NEAR(late.meanSceneObjectsAfterReturn(), early.meanSceneObjectsAfterReturn(),
                    early.meanSceneObjectsAfterReturn() * kSceneObjectsSpread);
        EXPECT_LE(soak.minutes.back().residentMegabytes, soak.minutes[1].residentMegabytes + 2.0);
    }

    void expectCleanSoak(const Soak& soak) {
        EXPECT_TRUE(allStageBossesFell(soak.tally)) << bossesByType(soak.tally);
        EXPECT_EQ(soak.roadPiecesOutside, 0);
        EXPECT_EQ(currentScene(), SCENE_GAME);
        // Nothing was missing: a log line kept per frame would grow by itself.
        for (const auto& line : logLines())
            ADD_FAILURE() << line.tag << ": " << line.text;
    }

    // The same seed again, from a fresh start: the same score, kills and deaths.
    void expectTheSameRunAgain(GAME_TYPE type, int minutes, bool untilEveryStageBossFell, const Soak& first) {
        TearDown();
        SetUp();
        const Soak again = soak(type, minutes, untilEveryStageBossFell);
        EXPECT_EQ(again.score, first.score);
        EXPECT_EQ(again.kills, first.kills);
        EXPECT_EQ(again.tally.deaths, first.tally.deaths);
        EXPECT_EQ(again.tally.bossesBeaten, first.tally.bossesBeaten);
    }

    void soakAndCheck(GAME_TYPE type) {
        const Soak first = soak(type, kSoakMinutes, true);
        report(type, first);
        expectNoGrowth(first);
        expectCleanSoak(first);
        expectTheSameRunAgain(type, kSoakMinutes, true, first);
    }
};

TEST_F(RunSoakTest, DISABLED_ThirtyMinutesOfABlackHoleRunDoNotGrow) {
    soakAndCheck(GAME_BLACK_HOLE);
}

TEST_F(RunSoakTest, DISABLED_ThirtyMinutesOfANormalRunDoNotGrow) {
    soakAndCheck(GAME_NORMAL);
}

TEST_F(RunSoakTest, OneSeedPlaysTheSameRunsTwice) {
    for (GAME_TYPE type : {GAME_BLACK_HOLE, GAME_NORMAL}) {
        SCOPED_TRACE(type);
        const Soak first = soak(type, kShortMinutes, false);
        EXPECT_GT(first.score, 0);
        EXPECT_FALSE(first.tally.bossesBeaten.empty());
        expectTheSameRunAgain(type, kShortMinutes, false, first);
        TearDown();
        SetUp();
    }
}

}  // namespace
