// The daily tasks: the draw of kinds, difficulties and prizes from a scripted
// generator, and the progress rules of checkTask.

#include "app/ZQTaskSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/KXGameSave.h"
#include "app/KXStaticData.h"
#include "app/Singleton.h"
#include "stage/java/JniBridge.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameRandom.h"
#include "stage/platform/KeyValueStore.h"
#include "support/GameFixtures.h"

namespace {

using stage::GameRandom;
using stage::KeyValueStore;

// task_3 is left out on purpose: its tip has no text.
const char* const kTable = R"(<plist version="1.0"><dict>
  <key>task_1</key><string>one task done</string>
  <key>task_2</key><string>two tasks done</string>
</dict></plist>)";

class ZQTaskSystemTest : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        stage::FileUtils::get().addVirtualFile("cn_string.xml", kTable);
        // Tips reach the player through a Java call, so recording the text of each call shows
        // which tips were sent and in what order.
        stage::JniBridge::get().setFakeJava([this](const stage::JavaCall& call) {
            tips_.push_back(call.text);
            return true;
        });
    }

    static ZQTaskSystem* tasks() { return Singleton<ZQTaskSystem>::getInstance(); }
    static KXGameSave* save() { return KXGameSave::sharedGameSave(); }
    // The flag picks the copy that is read: false gives the cached value, true the stored one.
    // Tests use the difference to see whether a change has been written out.
    static int cached(int id) { return save()->getDataById(id, false); }
    static int stored(int id) { return save()->getDataById(id, true); }
    // Progress ids follow one another in kind order, so the kind is the offset from the first one;
    // difficulties work the same way.
    static int progress(int kind) { return cached(SAVE_TASK_KILL_PROGRESS + kind); }
    static int difficulty(int kind) { return cached(SAVE_TASK_KILL_DIFFICULTY + kind); }

    // Today's tasks as the lobby's reset leaves them: these kinds running, stored.
    static void startTasks(std::initializer_list<std::pair<int, int>> kindAndDifficulty) {
        for (const auto& [kind, level] : kindAndDifficulty) {
            // Progress 1 means running with nothing counted yet, and 0 means not running. A target
            // of 100 is therefore reached at a progress of 101.
            save()->updateValue(SAVE_TASK_KILL_PROGRESS + kind, 1, true);
            save()->updateValue(SAVE_TASK_KILL_DIFFICULTY + kind, level, true);
        }
    }

    // Outputs are used up in the order they are pushed, so a script has to follow the order of the
    // draws in the code under test.
    static void script(std::initializer_list<long> outputs) {
        for (const long output : outputs)
            GameRandom::get().pushScripted(output);
    }
    // Ten swaps of the list that leave it as it is (i = j = 0).
    static void scriptNoSwaps() {
        // Each of the ten swaps takes two draws, one per index, hence 20 outputs.
        for (int n = 0; n < 20; ++n)
            GameRandom::get().pushScripted(0);
    }

    std::vector<std::string> tips_;
};

TEST_F(ZQTaskSystemTest, InitTaskShufflesWithTenDrawnSwapsThenDrawsEachDifficulty) {
    // Swap (0,1) then (1,2): the list becomes 1, 2, 0, 3, ...; every output is
    // reduced mod 7 for the swaps and mod 100 for the difficulties.
    script({7 * 11 + 0, 7 * 5 + 1, 1, 7 * 3 + 2});
    // The other eight swaps draw 3 and 10, which are both 3 mod 7, so entry 3 is swapped with
    // itself and the list stays 1, 2, 0, 3 and so on.
    for (int n = 0; n < 8; ++n)
        script({3, 7 + 3});
    // Reduced mod 100 these are 5, 50 and 99: easy for kind 1, middle for kind 2 and hard for kind
    // 0, following the shuffled list. Together with the 20 swap draws this makes 23.
    script({100 * 9 + 5, 50, 100 * 21 + 99});
    tasks()->initTask();
    EXPECT_EQ(GameRandom::get().scriptedLeft(), 0u) << "exactly 23 draws";

    const int expectedProgress[kTaskKindCount] = {1, 1, 1, 0, 0, 0, 0};
    const int expectedDifficulty[kTaskKindCount] = {TASK_HARD, TASK_EASY, TASK_MIDDLE, 0, 0, 0, 0};
    for (int kind = 0; kind < kTaskKindCount; ++kind) {
        EXPECT_EQ(progress(kind), expectedProgress[kind]) << "kind " << kind;
        EXPECT_EQ(difficulty(kind), expectedDifficulty[kind]) << "kind " << kind;
        EXPECT_EQ(stored(SAVE_TASK_KILL_PROGRESS + kind), expectedProgress[kind]) << "stored at once";
        EXPECT_EQ(stored(SAVE_TASK_KILL_DIFFICULTY + kind), expectedDifficulty[kind]) << "stored at once";
    }
}

TEST_F(ZQTaskSystemTest, DifficultyIsEasyBelow30HardAbove79MiddleBetween) {
    struct Case {
        long draw;
        int difficulty;
    };
    const Case cases[] = {{0, TASK_EASY},  {29, TASK_EASY}, {30, TASK_MIDDLE}, {79, TASK_MIDDLE},
                          {80, TASK_HARD}, {99, TASK_HARD}, {129, TASK_EASY}};
    for (const Case& c : cases) {
        scriptNoSwaps();
        // With the list unshuffled the first difficulty draw belongs to the kill task, so only
        // that one varies. The last case, 129, is 29 mod 100 and comes out easy.
        script({c.draw, 0, 0});
        tasks()->initTask();
        EXPECT_EQ(difficulty(TASK_KILL), c.difficulty) << c.draw;
    }
}

TEST_F(ZQTaskSystemTest, ResetTaskClearsTheBlockButNotPrizesNorResetsThenDraws) {
    // Every id in the block starts at 2, so an id that still holds 2 where nothing was drawn was
    // not touched by the reset.
    for (int id = SAVE_TASK_KILL_PROGRESS; id <= SAVE_TASK_RESETS; ++id)
        save()->updateValue(id, 2, true);
    scriptNoSwaps();
    script({99, 99, 99});
    tasks()->resetTask();

    for (int kind = 0; kind < kTaskKindCount; ++kind) {
        const bool drawn = kind < 3;
        EXPECT_EQ(stored(SAVE_TASK_KILL_PROGRESS + kind), drawn ? 1 : 0) << "kind " << kind;
        EXPECT_EQ(stored(SAVE_TASK_KILL_DIFFICULTY + kind), drawn ? TASK_HARD : 0) << "kind " << kind;
    }
    for (const int id : {SAVE_TASK_STATE1, SAVE_TASK_STATE2, SAVE_TASK_STATE3, SAVE_TASK_FINISHED})
        EXPECT_EQ(stored(id), 0) << "id " << id;
    for (const int id :
         {SAVE_TASK_PRIZE1, SAVE_TASK_PRIZE2, SAVE_TASK_PRIZE3, SAVE_TASK_DAY, SAVE_TASK_RESETS})
        EXPECT_EQ(stored(id), 2) << "id " << id << " is left alone";
}

TEST_F(ZQTaskSystemTest, IndexRandReturnsTheFirstIndexWhoseRunningTotalExceedsTheDraw) {
    // The running totals are 40, 60, 80, 95 and 100. A draw of 39 is below 40 and gives index 0,
    // while 40 is not and gives 1; 140 wraps to 40 and gives 1 as well.
    int weights[] = {40, 20, 20, 15, 5};
    struct Case {
        long draw;
        int index;
    };
    const Case cases[] = {{0, 0},  {39, 0}, {40, 1}, {59, 1}, {60, 2},      {79, 2},
                          {80, 3}, {94, 3}, {95, 4}, {99, 4}, {100 + 40, 1}};
    for (const Case& c : cases) {
        script({c.draw});
        EXPECT_EQ(tasks()->getIndexRand(weights, 5), c.index) << c.draw;
    }
    // The total is 10 and the draw 0: the first running total, 0, does not exceed it, but the
    // second, 5, does.
    int zeroFirst[] = {0, 5, 3, 2};
    script({0});
    EXPECT_EQ(tasks()->getIndexRand(zeroFirst, 4), 1) << "a weight of 0 is never drawn";

    int nothing[] = {0, 0};
    // This output must stay unused: both calls below return 0 before drawing, as the count of one
    // left over confirms.
    script({5});
    EXPECT_EQ(tasks()->getIndexRand(nothing, 2), 0);
    EXPECT_EQ(tasks()->getIndexRand(nullptr, 3), 0);
    EXPECT_TRUE(logged("add up to nothing"));
    EXPECT_EQ(GameRandom::get().scriptedLeft(), 1u) << "no draw without weights";
}

TEST_F(ZQTaskSystemTest, PrizesAreGroupTimesFivePlusStepForEachSlotInOrder) {
    // Per slot: the group draw (mod 10), then the step draw (mod 100).
    script({0, 39, 10 + 4, 40, 10 * 3 + 9, 99});
    tasks()->resetTaskPrize(true);
    // Slot 1 draws group 0 and step 0. Slot 2 draws 14, which is 4 mod 10 and falls in group 1,
    // and 40 gives step 1, so the prize is 6. Slot 3 draws 39, which is 9 mod 10 and falls in
    // group 3, and 99 gives step 4, so the prize is 19.
    EXPECT_EQ(stored(SAVE_TASK_PRIZE1), 0);
    EXPECT_EQ(stored(SAVE_TASK_PRIZE2), 1 * 5 + 1);
    EXPECT_EQ(stored(SAVE_TASK_PRIZE3), 3 * 5 + 4);

    // A bought reset never gives group 0: the same draws land one group up at least.
    script({0, 0, 4, 95, 9, 60});
    tasks()->resetTaskPrize(false);
    // The group draws 0, 4 and 9 now give groups 1, 1 and 3, and the step draws 0, 95 and 60 give
    // steps 0, 4 and 2, so the prizes are 5, 9 and 17.
    EXPECT_EQ(stored(SAVE_TASK_PRIZE1), 1 * 5 + 0);
    EXPECT_EQ(stored(SAVE_TASK_PRIZE2), 1 * 5 + 4);
    EXPECT_EQ(stored(SAVE_TASK_PRIZE3), 3 * 5 + 2);
    EXPECT_EQ(GameRandom::get().scriptedLeft(), 0u);
}

TEST_F(ZQTaskSystemTest, AKillTaskFinishesAtItsTargetOnceAndTellsThePlayer) {
    startTasks({{TASK_KILL, TASK_EASY}, {TASK_BOSS, TASK_EASY}, {TASK_UPGRADE, TASK_EASY}});
    EXPECT_EQ(tasks()->getCompleteNum(TASK_KILL), 100);
    // Ninety-nine kills on top of the starting 1 make 100, which is still one short of finishing.
    for (int kill = 1; kill < 100; ++kill)
        tasks()->checkTask(TASK_KILL, 1);
    EXPECT_EQ(progress(TASK_KILL), 100);
    EXPECT_EQ(tasks()->getTaskFinishCount(), 0);
    EXPECT_TRUE(tips_.empty());

    tasks()->checkTask(TASK_KILL, 1);
    EXPECT_EQ(progress(TASK_KILL), 101);
    EXPECT_EQ(tasks()->getTaskFinishCount(), 1);
    EXPECT_EQ(cached(SAVE_TASK_STATE1), 1);
    EXPECT_EQ(tips_, std::vector<std::string>{"one task done"});

    // Both a single kill and a large report have to be dropped, or the finished count and the tip
    // would be repeated.
    tasks()->checkTask(TASK_KILL, 1);
    tasks()->checkTask(TASK_KILL, 50);
    EXPECT_EQ(progress(TASK_KILL), 101) << "a finished task takes no more";
    EXPECT_EQ(tasks()->getTaskFinishCount(), 1);
    EXPECT_EQ(tips_.size(), 1u);
}

TEST_F(ZQTaskSystemTest, ProgressStaysInTheCacheUntilReWriteTaskValue) {
    startTasks({{TASK_KILL, TASK_EASY}, {TASK_BOSS, TASK_EASY}, {TASK_UPGRADE, TASK_EASY}});
    // One report of 100 takes progress from 1 straight to 101. The store keeps the 1 written by
    // startTasks, since checkTask changes only the cached copy.
    tasks()->checkTask(TASK_KILL, 100);
    tasks()->checkTask(TASK_UPGRADE, 1);
    EXPECT_EQ(stored(SAVE_TASK_KILL_PROGRESS), 1);
    EXPECT_EQ(stored(SAVE_TASK_FINISHED), 0);
    EXPECT_EQ(stored(SAVE_TASK_STATE3), 0);

    // Writes the cached progress, finished count and slot states out together. The upgrade task's
    // easy target is 1, so its progress of 2 is finished, and as the third running kind it sets
    // state 3.
    save()->reWriteTaskValue();
    EXPECT_EQ(stored(SAVE_TASK_KILL_PROGRESS), 101);
    EXPECT_EQ(stored(SAVE_TASK_UPGRADE_PROGRESS), 2);
    EXPECT_EQ(stored(SAVE_TASK_FINISHED), 2);
    EXPECT_EQ(stored(SAVE_TASK_STATE1), 1);
    EXPECT_EQ(stored(SAVE_TASK_STATE3), 1);
    EXPECT_EQ(tips_, (std::vector<std::string>{"one task done", "two tasks done"}));
}

TEST_F(ZQTaskSystemTest, ALargeReportFinishesAtOnceAndTheSlotIsTheKindsPlaceInKindOrder) {
    startTasks({{TASK_BOX, TASK_EASY}, {TASK_DISTANCE, TASK_HARD}, {TASK_CLEAR_EARTH, TASK_EASY}});
    EXPECT_EQ(tasks()->getCompleteNum(TASK_DISTANCE), 5000);
    // Adding INT_MAX to a progress of 1 would overflow an int, so the result has to be capped at
    // the target plus one.
    tasks()->checkTask(TASK_DISTANCE, INT_MAX);
    EXPECT_EQ(progress(TASK_DISTANCE), 5001) << "target + 1, not more";
    EXPECT_EQ(cached(SAVE_TASK_STATE2), 1);

    tasks()->checkTask(TASK_CLEAR_EARTH, 1);
    EXPECT_EQ(progress(TASK_CLEAR_EARTH), 2);
    EXPECT_EQ(cached(SAVE_TASK_STATE3), 1);
    // The box task was listed first and is the lowest running kind, so slot 1 is its own and stays
    // unfinished.
    EXPECT_EQ(cached(SAVE_TASK_STATE1), 0);
    EXPECT_EQ(tasks()->getTaskFinishCount(), 2);
}

TEST_F(ZQTaskSystemTest, ReportsForKindsNotRunningOrAfterThreeFinishedAreIgnored) {
    startTasks({{TASK_KILL, TASK_EASY}, {TASK_SUPER_MAN, TASK_EASY}, {TASK_BOSS, TASK_EASY}});
    tasks()->checkTask(TASK_BOX, 5);
    EXPECT_EQ(progress(TASK_BOX), 0);

    // The kill task is still running at progress 1, so it is the finished count of 3 alone that
    // makes the next report be ignored.
    save()->updateValue(SAVE_TASK_FINISHED, 3, true);
    tasks()->checkTask(TASK_KILL, 5);
    EXPECT_EQ(progress(TASK_KILL), 1);

    for (const int kind : {-1, kTaskKindCount, INT_MIN}) {
        // Clearing the log each time ties the message to the kind being tried, not to an earlier
        // one.
        clearLog();
        tasks()->checkTask(kind, 1);
        EXPECT_TRUE(logged("outside 0..6")) << kind;
        EXPECT_EQ(tasks()->getCompleteNum(kind), 0) << kind;
    }
    EXPECT_TRUE(tips_.empty());
}

TEST_F(ZQTaskSystemTest, TheThirdFinishedTaskHasNoTextInThisTableAndShowsNothing) {
    startTasks({{TASK_KILL, TASK_EASY}, {TASK_SUPER_MAN, TASK_EASY}, {TASK_BOSS, TASK_EASY}});
    // A preset count of 2 makes the next finish the third, whose text key is absent from the
    // table. The count and the slot state must still be updated.
    save()->updateValue(SAVE_TASK_FINISHED, 2, true);
    tasks()->checkTask(TASK_BOSS, 1);
    EXPECT_EQ(tasks()->getTaskFinishCount(), 3);
    EXPECT_EQ(cached(SAVE_TASK_STATE3), 1);
    EXPECT_TRUE(tips_.empty()) << "a missing text key reaches no Java call";
}

TEST_F(ZQTaskSystemTest, ADamagedTaskBlockIsReadSafely) {
    // More than three kinds running: the fourth has no slot of its own.
    startTasks({{TASK_KILL, 0}, {TASK_BOX, 0}, {TASK_SUPER_MAN, 0}, {TASK_BOSS, 0}});
    // The 7 is a marker: a state written for a fourth slot would replace it if it landed on this
    // id.
    save()->updateValue(SAVE_TASK_RESETS, 7, true);
    tasks()->checkTask(TASK_BOSS, 1);
    EXPECT_EQ(progress(TASK_BOSS), 2);
    EXPECT_EQ(cached(SAVE_TASK_RESETS), 7) << "slot 4 does not spill into the next id";
    EXPECT_TRUE(logged("slot 4"));

    // A difficulty outside the table is read as the nearest column.
    save()->updateValue(SAVE_TASK_KILL_DIFFICULTY, 9, true);
    save()->updateValue(SAVE_TASK_BOX_DIFFICULTY, -4, true);
    // Difficulty 9 uses the last column, where the kill target is 200, and -4 uses the first one,
    // where the box target is 100.
    EXPECT_EQ(tasks()->getCompleteNum(TASK_KILL), 200);
    EXPECT_EQ(tasks()->getCompleteNum(TASK_BOX), 100);
    EXPECT_TRUE(logged("difficulty 9"));
}

}  // namespace
