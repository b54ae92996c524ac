/*
 * Runs a set of tasks whose whole state lives in the game save. initTask picks different kinds at
 * random and gives each a difficulty; checkTask adds reported amounts until the target is met,
 * then flags the slot and shows a tip. Saved progress is 0 for a kind that is not running and
 * otherwise 1 plus the amount done, so a finished kind rests at target + 1. Slot numbers are not
 * stored with the kinds but worked out from the order of the running ones.
 */
#include "app/ZQTaskSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "app/KXGameSave.h"
#include "app/KXStaticData.h"
#include "app/Singleton.h"
#include "app/ZQJniHelper.h"
#include "stage/base/Log.h"
#include "stage/platform/GameRandom.h"

namespace {

constexpr const char* kTag = "task";
constexpr int kShuffleSwaps = 10;

int progressId(int kind) {
    return SAVE_TASK_KILL_PROGRESS + kind;
}
int difficultyId(int kind) {
    return SAVE_TASK_KILL_DIFFICULTY + kind;
}
int prizeId(int slot) {
    // Slots count from 1, so slot 1 maps to SAVE_TASK_PRIZE1 itself and the others follow it;
    // stateId works the same way.
    return SAVE_TASK_PRIZE1 + slot - 1;
}
int stateId(int slot) {
    return SAVE_TASK_STATE1 + slot - 1;
}

// A fresh draw of the game's generator, reduced to 0 .. n - 1.
int drawBelow(int n) {
    return static_cast<int>(stage::GameRandom::get().next() % n);
}

// Easy 30 %, middle 50 %, hard 20 %.
int difficultyOfDraw(int d) {
    if (d < 30) return TASK_EASY;
    if (d > 79) return TASK_HARD;
    return TASK_MIDDLE;
}

KXGameSave* save() {
    return KXGameSave::sharedGameSave();
}

}  // namespace

void ZQTaskSystem::checkTask(int kind, int amount) {
    if (!isTaskKind(kind)) {
        STAGE_LOG_ERROR(kTag, "task report for kind %d, outside 0..%d; ignored", kind, kTaskKindCount - 1);
        return;
    }
    const int progress = save()->getDataById(progressId(kind), false);
    if (progress <= 0) return;
    const int finishedCount = save()->getDataById(SAVE_TASK_FINISHED, false);
    if (finishedCount >= kTaskSlotCount) return;
    const int target = getCompleteNum(kind);
    // A finished kind stays at target + 1, so later reports stop here; without this they would
    // raise the finished count again.
    if (progress - 1 >= target) return;

    // Placed after the checks, so the local counter takes amounts only for a running, unfinished
    // task. It gets the full amount, even the part beyond the target.
    updateLocalData(kind, amount);
    // Widened: a distance report may be any size, and progress never goes past target + 1.
    std::int64_t next = std::int64_t{progress} + amount;
    bool justFinished = false;
    // With target 10 and progress 9 (8 done), a report of 5 makes next 14; 13 reaches the target,
    // so 11 is stored and the task counts as finished.
    if (next - 1 >= target) {
        next = target + 1;
        save()->updateValue(SAVE_TASK_FINISHED, finishedCount + 1, false);
        justFinished = true;
    }
    save()->updateValue(progressId(kind), static_cast<int>(next), false);
    if (justFinished) finishSlotOf(kind, finishedCount + 1);
}

void ZQTaskSystem::finishSlotOf(int kind, int finishedCount) {
    // Slots are the running kinds in kind order.
    int slot = 0;
    // Finished kinds keep a progress above 0 and still count, so slots stay put as tasks complete.
    // If kinds 0 and 2 run, finishing kind 2 gives slot 2.
    for (int k = 0; k <= kind; ++k)
        if (save()->getDataById(progressId(k), false) > 0) ++slot;
    if (slot >= 1 && slot <= kTaskSlotCount) {
        save()->updateValue(stateId(slot), 1, false);
    } else {
        // Only a damaged save runs more than three kinds; its state would land on another id.
        STAGE_LOG_ERROR(kTag, "finished task kind %d sits in slot %d of %d; no slot flagged", kind, slot,
                        kTaskSlotCount);
    }
    char key[16];
    // The tip depends on how many tasks are now finished, not on which one: the first to finish
    // shows the text of task_1.
    std::snprintf(key, sizeof key, "task_%d", finishedCount);
    Singleton<ZQJniHelper>::getInstance()->showTipsInAndroid(
        KXStaticData::sharedStaticData()->getString1(key));
}

void ZQTaskSystem::resetTask() {
    // Every kind is cleared before the new draw, because initTask writes only the kinds it picks
    // and an old one left above 0 would go on running.
    for (int kind = 0; kind < kTaskKindCount; ++kind) {
        save()->updateValue(progressId(kind), 0, true);
        save()->updateValue(difficultyId(kind), 0, true);
    }
    for (int slot = 1; slot <= kTaskSlotCount; ++slot)
        save()->updateValue(stateId(slot), 0, true);
    save()->updateValue(SAVE_TASK_FINISHED, 0, true);
    initTask();
}

void ZQTaskSystem::initTask() {
    int kinds[kTaskKindCount];
    for (int k = 0; k < kTaskKindCount; ++k)
        kinds[k] = k;
    // Swapping only reorders the array, so the first kTaskSlotCount entries are always different
    // kinds, even when i equals j and a swap does nothing.
    for (int n = 0; n < kShuffleSwaps; ++n) {
        const int i = drawBelow(kTaskKindCount);
        const int j = drawBelow(kTaskKindCount);
        std::swap(kinds[i], kinds[j]);
    }
    for (int n = 0; n < kTaskSlotCount; ++n) {
        const int kind = kinds[n];
        // 1 means running with nothing done yet; 0 would leave the kind switched off.
        save()->updateValue(progressId(kind), 1, true);
        save()->updateValue(difficultyId(kind), difficultyOfDraw(drawBelow(100)), true);
    }
}

void ZQTaskSystem::resetTaskPrize(bool daily) {
    const int* groupWeights = daily ? taskPrizeGroupWeightsDaily : taskPrizeGroupWeightsBought;
    for (int slot = 1; slot <= kTaskSlotCount; ++slot) {
        const int group = getIndexRand(groupWeights, kTaskPrizeGroupCount);
        const int step = getIndexRand(taskPrizeStepWeights, kTaskPrizeStepCount);
        // Group and step fold into one number, each group covering kTaskPrizeStepCount values in a
        // row; the result is capped at kTaskPrizeMax.
        save()->updateValue(prizeId(slot), std::min(group * kTaskPrizeStepCount + step, kTaskPrizeMax), true);
    }
}

int ZQTaskSystem::getCompleteNum(int kind) {
    if (!isTaskKind(kind)) {
        STAGE_LOG_ERROR(kTag, "target of task kind %d, outside 0..%d; 0", kind, kTaskKindCount - 1);
        return 0;
    }
    const int saved = save()->getDataById(difficultyId(kind), false);
    // Clamped before it is used as a table column, so a damaged save cannot index outside the
    // table.
    const int difficulty = std::clamp(saved, 0, kTaskDifficultyCount - 1);
    // One bit per kind remembers that the warning was given, since this runs on reports and would
    // otherwise fill the log.
    if (difficulty != saved && (reportedDifficulty & (1u << kind)) == 0) {
        reportedDifficulty |= 1u << kind;
        STAGE_LOG_WARN(kTag, "task kind %d has difficulty %d, outside 0..%d; read as %d", kind, saved,
                       kTaskDifficultyCount - 1, difficulty);
    }
    return taskTargetTable[kind][difficulty];
}

int ZQTaskSystem::getTaskFinishCount() const {
    return save()->getDataById(SAVE_TASK_FINISHED, false);
}

int ZQTaskSystem::getIndexRand(const int* weights, int count) {
    long sum = 0;
    for (int i = 0; weights != nullptr && i < count; ++i)
        sum += std::max(weights[i], 0);
    if (sum <= 0) {
        STAGE_LOG_ERROR(kTag, "weighted draw over %d weights that add up to nothing; index 0", count);
        return 0;
    }
    // Weights 30, 50, 20 add up to 100; for x = 45 the running total 30 is not above it but 80 is,
    // so index 1 is returned. A weight of zero or less adds nothing and is never picked.
    const long x = stage::GameRandom::get().next() % sum;
    long runningTotal = 0;
    for (int i = 0; i < count; ++i) {
        runningTotal += std::max(weights[i], 0);
        if (runningTotal > x) return i;
    }
    // Not reached in practice: the last running total equals the sum, which is above x.
    return count - 1;
}

void ZQTaskSystem::updateLocalData(int kind, int amount) {
    if (!isTaskKind(kind)) return;
    // Added in 64 bits and then clamped, so a huge report stops at the limits of int instead of
    // overflowing.
    const std::int64_t sum = std::int64_t{localData[kind]} + amount;
    localData[kind] = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

void ZQTaskSystem::resetLocalData() {
    // Clears only these in-memory counters; the progress in the save stays as it is.
    for (int& counter : localData)
        counter = 0;
}
