#pragma once
// The ids of the player's saved integers and the value each reads while the store
// has nothing for it. Ids without a member (3, 14, 24 to 26, 50, 51, 63, 64, 71,
// 115, 116) are kept free: the store's keys are these numbers, so they never move.

// Plain ids, not an enum class: the save store, the task block arithmetic
// (progress of kind k = SAVE_TASK_KILL_PROGRESS + k) and every screen pass them as int.
enum SAVE_ID {
    SAVE_DEFAULTS_WRITTEN = 0,
    SAVE_ATTACK_JUMP_TIPS = 1,
    SAVE_STORY_SEEN = 2,
    SAVE_GAME_OPEN = 4,
    SAVE_HEART = 5,
    SAVE_HEART_MAX = 6,
    SAVE_GOLD = 7,
    SAVE_GL_STONE = 8,
    SAVE_CLEAR_EARTH_SJ = 9,
    SAVE_CLEAR_EARTH_TIPS = 10,
    SAVE_CLEAR_EARTH_RANK = 11,
    SAVE_CLEAR_EARTH_PERCENT = 12,
    SAVE_CLEAR_EARTH_BOX = 13,
    SAVE_PET1_LEVEL = 15,
    SAVE_PET2_LEVEL = 16,
    SAVE_PET3_LEVEL = 17,
    SAVE_PET1_OWNED = 18,
    SAVE_PET2_OWNED = 19,
    SAVE_PET3_OWNED = 20,
    SAVE_PET1_ATTACK = 21,
    SAVE_PET2_ATTACK = 22,
    SAVE_PET3_ATTACK = 23,
    SAVE_EGG1_UNLOCKED = 27,
    SAVE_EGG2_UNLOCKED = 28,
    SAVE_EGG3_UNLOCKED = 29,
    SAVE_GOLD_EGG_OPENED = 30,
    SAVE_FACTOR_TY_YQ = 31,
    SAVE_FACTOR_TY_BS = 32,
    SAVE_FACTOR_LYGQ = 33,
    SAVE_FACTOR_HDCJZ = 34,
    SAVE_FACTOR_BSZY = 35,
    SAVE_FACTOR_HZ1 = 36,
    SAVE_FACTOR_HZ2 = 37,
    SAVE_FACTOR_HZ3 = 38,
    SAVE_HERO_INDEX = 39,
    SAVE_FIGHT_PET = 40,
    SAVE_LEVEL = 41,
    SAVE_EXP = 42,
    SAVE_ATTACK_NORMAL_LEVEL = 43,
    SAVE_HP_LEVEL = 44,
    SAVE_ATTACK_XX_LEVEL = 45,
    SAVE_ATTACK_XXX_LEVEL = 46,
    SAVE_POWER_LEVEL = 47,
    SAVE_SKILL1_LEVEL = 48,
    SAVE_SKILL2_LEVEL = 49,
    SAVE_GIFT_YQ_TAKEN = 52,
    SAVE_GIFT_ZC_TAKEN = 53,
    SAVE_GIFT_51_TAKEN = 54,
    SAVE_GIFT_VF_TAKEN = 55,
    SAVE_GIFT_JJ_TAKEN = 56,
    SAVE_GIFT_AX_TAKEN = 57,
    SAVE_SPRITE_ON_TREE = 58,
    SAVE_BLACK_HOLE = 59,
    SAVE_GIFT_YQ_REMAIN = 60,
    SAVE_GIFT_VF_REMAIN = 61,
    SAVE_GIFT_JJ_REMAIN = 62,
    SAVE_CHANGE_BODY_ITEMS = 65,
    SAVE_SKILL1_ITEMS = 66,
    SAVE_SKILL2_ITEMS = 67,
    SAVE_SIGN_DAY = 68,
    SAVE_SIGN_INDEX = 69,
    SAVE_SIGN_SHOW_INDEX = 70,
    SAVE_SIGN_TODAY = 72,
    SAVE_HEART_CLOCK = 73,
    SAVE_HEART_DAY = 74,
    SAVE_HEART_SECOND = 75,
    SAVE_TREE_GIFT_DAY = 76,
    SAVE_TREE_GIFT_SECOND = 77,
    SAVE_EFFECT_VOLUME = 78,
    SAVE_MUSIC_VOLUME = 79,
    SAVE_ATTACK_NORMAL_UNLOCKED = 80,
    SAVE_HP_UNLOCKED = 81,
    SAVE_ATTACK_XX_UNLOCKED = 82,
    SAVE_ATTACK_XXX_UNLOCKED = 83,
    SAVE_POWER_UNLOCKED = 84,
    SAVE_SKILL1_UNLOCKED = 85,
    SAVE_SKILL2_UNLOCKED = 86,
    SAVE_GIFT_51_DAY = 87,
    SAVE_GIFT_JJ_DAY = 88,
    SAVE_GIFT_ZC_TIME = 89,
    SAVE_TASK_KILL_PROGRESS = 90,
    SAVE_TASK_BOX_PROGRESS = 91,
    SAVE_TASK_SUPER_MAN_PROGRESS = 92,
    SAVE_TASK_BOSS_PROGRESS = 93,
    SAVE_TASK_DISTANCE_PROGRESS = 94,
    SAVE_TASK_UPGRADE_PROGRESS = 95,
    SAVE_TASK_CLEAR_EARTH_PROGRESS = 96,
    SAVE_TASK_KILL_DIFFICULTY = 97,
    SAVE_TASK_BOX_DIFFICULTY = 98,
    SAVE_TASK_SUPER_MAN_DIFFICULTY = 99,
    SAVE_TASK_BOSS_DIFFICULTY = 100,
    SAVE_TASK_DISTANCE_DIFFICULTY = 101,
    SAVE_TASK_UPGRADE_DIFFICULTY = 102,
    SAVE_TASK_CLEAR_EARTH_DIFFICULTY = 103,
    SAVE_TASK_PRIZE1 = 104,
    SAVE_TASK_PRIZE2 = 105,
    SAVE_TASK_PRIZE3 = 106,
    SAVE_TASK_DAY = 107,
    SAVE_TASK_FINISHED = 108,
    SAVE_TASK_STATE1 = 109,
    SAVE_TASK_STATE2 = 110,
    SAVE_TASK_STATE3 = 111,
    SAVE_TASK_RESETS = 112,
    SAVE_START_GUIDE = 113,
    SAVE_GAME_GUIDE = 114,
    SAVE_PET_GUIDE = 117,
};

constexpr int kSaveIdCount = 118;

constexpr bool isSaveId(int id) {
    return id >= 0 && id < kSaveIdCount;
}

// What an id reads while its entry is absent or empty. These are never written
// back; the loading scene writes the first-run values itself.
constexpr int saveCodeDefault(int id) {
    switch (id) {
        case SAVE_HEART:
            return 3;
        case SAVE_HEART_CLOCK:
            return 540;
        case SAVE_EFFECT_VOLUME:
        case SAVE_MUSIC_VOLUME:
            return 100;
        default:
            return 0;
    }
}
