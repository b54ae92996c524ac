#pragma once
// The numbers the game asks for sounds by. Ids 1 to 7 are background music, the
// others effects; 0 and 8 have no file and are never requested.

// Plain ids, not an enum class: the sound service keeps one counter and one queue
// record per number, and callers pass them as int.
enum SOUND_ID {
    SOUND_MUSIC_2014 = 1,
    SOUND_MUSIC_2012 = 2,
    SOUND_MUSIC_CITY = 3,
    SOUND_MUSIC_MENU = 4,
    SOUND_MUSIC_BGM = 5,
    SOUND_MUSIC_PLANE = 6,
    SOUND_MUSIC_2021 = 7,
    SOUND_EAT_PROP = 9,
    SOUND_EAT_GOLD = 10,
    SOUND_ITEM = 11,
    SOUND_FLY_END = 12,
    SOUND_PLANE = 13,
    SOUND_HEART = 14,
    SOUND_BREAK = 15,
    SOUND_PRESS = 16,
    SOUND_TOUCH = 17,
    SOUND_CHANGE_1 = 18,
    SOUND_CHANGE_2 = 19,
    SOUND_HIT = 20,
    SOUND_ATTACK_CONTACT = 21,
    SOUND_ATTACK_START = 22,
    SOUND_HERO_DIE = 23,
    SOUND_BUMP = 24,
    SOUND_SKILL_STAR = 25,
    SOUND_SKILL_AXE = 26,
    SOUND_SPEEDUP = 27,
    SOUND_BOARD_CLASH = 28,
    SOUND_MINE = 29,
    SOUND_ENGINE = 30,
    SOUND_DRIFT = 31,
    SOUND_BUMP_GIFT = 32,
    SOUND_ICE_BOLT = 33,
    SOUND_BOOST = 34,
    SOUND_DIE = 35,
    SOUND_ENEMY_DEAD = 36,
    SOUND_GET_MAGNET = 37,
    SOUND_PLANE_ENGINE = 38,
    SOUND_PANDA = 39,
    SOUND_SUCCESS_BUY = 40,
    SOUND_TIME_1 = 41,
    SOUND_TIME_0 = 42,
    SOUND_HERO_RANGE_ATTACK = 43,
    SOUND_YELL = 44,
    SOUND_ATTACK_7001 = 45,
    SOUND_ATTACK_7002 = 46,
    SOUND_ATTACK_7330 = 47,
    SOUND_GATHER_POWER = 48,
    SOUND_ATTACK_6320 = 49,
    SOUND_6440 = 50,
    SOUND_BATTLE_WIN = 51,
    SOUND_BOSS_HIT = 52,
    SOUND_3109 = 53,
    SOUND_TIME_OVER = 54,
    SOUND_LEVEL_UP = 55,
    SOUND_OPEN_EGG = 56,
    SOUND_GOLD_BOX = 57,
    SOUND_PET_UPGRADE = 58,
    SOUND_FAN_BLADE = 59,
    SOUND_SWORD_LIGHT = 60,
    SOUND_BULLET = 61,
    SOUND_VICTORY = 62,
};

constexpr int kSoundIdCount = 63;
constexpr int kFirstMusicId = SOUND_MUSIC_2014;
constexpr int kLastMusicId = SOUND_MUSIC_2021;

constexpr bool isMusicSoundId(int id) {
    return id >= kFirstMusicId && id <= kLastMusicId;
}
