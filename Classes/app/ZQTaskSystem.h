#pragma once
// The daily task bookkeeping: draws the day's three tasks and their prizes and
// counts the progress that runs and screens report. Its state is the task block
// of the save store; progress is written to the cache only and reaches the store
// when a run scene is left (KXGameSave::reWriteTaskValue). Reached through
// Singleton<ZQTaskSystem>::getInstance().

#include "app/TaskKind.h"

class ZQTaskSystem {
public:
    // Adds to a running, unfinished task while fewer than three are finished; at
    // the target marks it finished, flags its slot and shows the "task_<n>" tip.
    void checkTask(int kind, int amount);
    // Clears the task block (not the prizes nor the reset count) and draws a new day's tasks.
    void resetTask();
    // Draws three kinds and a difficulty for each, stored at once.
    void initTask();
    // Draws the prize of each slot; `daily` chooses the lobby's group weights.
    void resetTaskPrize(bool daily);

    // The target of the kind at its saved difficulty (0 for a kind outside 0..6).
    int getCompleteNum(int kind);
    int getTaskFinishCount() const;
    // An index drawn with the given weights (0 when they add up to nothing).
    int getIndexRand(const int* weights, int count);

    void updateLocalData(int kind, int amount);
    void resetLocalData();

private:
    void finishSlotOf(int kind, int finishedCount);

    // What each kind counted in the current run; cleared when the run HUD enters.
    int localData[kTaskKindCount] = {};
    // Kinds whose damaged difficulty was already reported (one bit per kind).
    unsigned reportedDifficulty = 0;
};
