#pragma once
// The seven kinds of daily task, the target of each at each difficulty, and the
// weights of the prize draw. Tuning data: the task panel shows these numbers.

enum TASK_KIND {
    TASK_KILL = 0,         // an ordinary enemy dies
    TASK_BOX = 1,          // a breakable road object is destroyed
    TASK_SUPER_MAN = 2,    // the hero transforms into the super form
    TASK_BOSS = 3,         // a boss dies
    TASK_DISTANCE = 4,     // a run ends, with its distance count
    TASK_UPGRADE = 5,      // a hero attribute is raised
    TASK_CLEAR_EARTH = 6,  // a purify step of the purify mini-game
};

constexpr int kTaskKindCount = 7;
// Three of the seven kinds run each day, one per slot.
constexpr int kTaskSlotCount = 3;

constexpr bool isTaskKind(int kind) {
    return kind >= 0 && kind < kTaskKindCount;
}

// The column of the target table; saved per kind.
enum TASK_DIFFICULTY { TASK_EASY = 0, TASK_MIDDLE = 1, TASK_HARD = 2 };
constexpr int kTaskDifficultyCount = 3;

constexpr int taskTargetTable[kTaskKindCount][kTaskDifficultyCount] = {
    // easy, middle, hard
    {100, 150, 200},     // TASK_KILL
    {100, 150, 200},     // TASK_BOX
    {1, 2, 3},           // TASK_SUPER_MAN
    {1, 2, 3},           // TASK_BOSS
    {2000, 3000, 5000},  // TASK_DISTANCE
    {1, 2, 3},           // TASK_UPGRADE
    {1, 2, 3},           // TASK_CLEAR_EARTH
};

// A slot's prize index is group × kTaskPrizeStepCount + step, at most kTaskPrizeMax.
constexpr int kTaskPrizeGroupCount = 4;
constexpr int kTaskPrizeStepCount = 5;
constexpr int kTaskPrizeMax = 19;
// The lobby's daily draw can give group 0; a reset bought with stones cannot.
constexpr int taskPrizeGroupWeightsDaily[kTaskPrizeGroupCount] = {4, 3, 2, 1};
constexpr int taskPrizeGroupWeightsBought[kTaskPrizeGroupCount] = {0, 5, 3, 2};
constexpr int taskPrizeStepWeights[kTaskPrizeStepCount] = {40, 20, 20, 15, 5};
