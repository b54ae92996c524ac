/*
 * Ties sound ids to their asset paths as compile-time data, for the audio code to walk or search.
 * The header has no lookup function, and an id without a file has no row, so a row's position in
 * the table need not equal its id: match on the id field instead of indexing by it. Being
 * constexpr, the data can be included in several source files without clashing definitions.
 */
#pragma once
// The audio file of every SOUND_ID that has one, in id order, and the default
// run music that has no id.

#include "app/SoundId.h"

// An aggregate without constructors: the rows below fill it by position, id first and then path.
struct SoundFile {
    int id;
    // Points at a string literal in the rows below, so it stays valid for the whole run and must
    // not be freed.
    const char* path;
};

// Has no row in kSoundFiles, so a loop over that table never reaches it; code that handles every
// file must name it separately.
constexpr const char* kDefaultRunMusic = "sound/BGM05.ogg";

// The size comes from the rows, so a new sound needs only a new row. A path is not a unique key:
// SOUND_BUMP and SOUND_BUMP_GIFT share one, so a search by path cannot tell them apart.
constexpr SoundFile kSoundFiles[] = {
    {SOUND_MUSIC_2014, "sound/2014.ogg"},
    {SOUND_MUSIC_2012, "sound/2012.ogg"},
    {SOUND_MUSIC_CITY, "sound/bgm_city1.mp3"},
    {SOUND_MUSIC_MENU, "sound/menu.ogg"},
    {SOUND_MUSIC_BGM, "sound/bgm.ogg"},
    {SOUND_MUSIC_PLANE, "sound/pl_menu.ogg"},
    {SOUND_MUSIC_2021, "sound/2021.ogg"},
    {SOUND_EAT_PROP, "sound/eat_prop.ogg"},
    {SOUND_EAT_GOLD, "sound/eat_gold.ogg"},
    {SOUND_ITEM, "sound/sfx-in-game-item-1.ogg"},
    {SOUND_FLY_END, "sound/fly_end.ogg"},
    {SOUND_PLANE, "sound/plane.ogg"},
    {SOUND_HEART, "sound/heart.ogg"},
    {SOUND_BREAK, "sound/break.ogg"},
    {SOUND_PRESS, "sound/press.ogg"},
    {SOUND_TOUCH, "sound/sfx-touch.ogg"},
    {SOUND_CHANGE_1, "sound/jngl01.ogg"},
    {SOUND_CHANGE_2, "sound/jngl00.ogg"},
    {SOUND_HIT, "sound/sfx_hit.ogg"},
    {SOUND_ATTACK_CONTACT, "sound/sfx-attack-7-contact.ogg"},
    {SOUND_ATTACK_START, "sound/sfx-attack-20-start.ogg"},
    {SOUND_HERO_DIE, "sound/voice-0-die.ogg"},
    {SOUND_BUMP, "sound/sfx-intro-bump.ogg"},
    {SOUND_SKILL_STAR, "sound/skill_star.mp3"},
    {SOUND_SKILL_AXE, "sound/astraea_skill1.mp3"},
    {SOUND_SPEEDUP, "sound/PassbySpeedup.ogg"},
    {SOUND_BOARD_CLASH, "sound/board_clash.ogg"},
    {SOUND_MINE, "sound/mine.ogg"},
    {SOUND_ENGINE, "sound/engine_n.ogg"},
    {SOUND_DRIFT, "sound/drift_wheel.ogg"},
    {SOUND_BUMP_GIFT, "sound/sfx-intro-bump.ogg"},  // the same file as SOUND_BUMP
    {SOUND_ICE_BOLT, "sound/IceBolt_a.ogg"},
    {SOUND_BOOST, "sound/boost_panel.ogg"},
    {SOUND_DIE, "sound/Die.ogg"},
    {SOUND_ENEMY_DEAD, "sound/enemy_dead.mp3"},
    {SOUND_GET_MAGNET, "sound/GetMagnet.ogg"},
    {SOUND_PLANE_ENGINE, "sound/pl_enginerun01.ogg"},
    {SOUND_PANDA, "sound/panda.ogg"},
    {SOUND_SUCCESS_BUY, "sound/successbuy.ogg"},
    {SOUND_TIME_1, "sound/time_1.ogg"},
    {SOUND_TIME_0, "sound/time_0.ogg"},
    {SOUND_HERO_RANGE_ATTACK, "sound/HeroRangeAttack.ogg"},
    {SOUND_YELL, "sound/assassin_yell_1.mp3"},
    {SOUND_ATTACK_7001, "sound/7001.ogg"},
    {SOUND_ATTACK_7002, "sound/7002.ogg"},
    {SOUND_ATTACK_7330, "sound/7330.ogg"},
    {SOUND_GATHER_POWER, "sound/3143.ogg"},
    {SOUND_ATTACK_6320, "sound/6320.ogg"},
    {SOUND_6440, "sound/6440.ogg"},
    {SOUND_BATTLE_WIN, "sound/battle_win.ogg"},
    {SOUND_BOSS_HIT, "sound/3102.ogg"},
    {SOUND_3109, "sound/3109.ogg"},
    {SOUND_TIME_OVER, "sound/V_timeover.ogg"},
    {SOUND_LEVEL_UP, "sound/1021.ogg"},
    {SOUND_OPEN_EGG, "sound/beffect_7.mp3"},
    {SOUND_GOLD_BOX, "sound/jinxiangzi.mp3"},
    {SOUND_PET_UPGRADE, "sound/chongwuweiyang.mp3"},
    {SOUND_FAN_BLADE, "sound/shanxingdaoguang.mp3"},
    {SOUND_SWORD_LIGHT, "sound/jiandaoguang.mp3"},
    {SOUND_BULLET, "sound/bullet_5.mp3"},
    {SOUND_VICTORY, "sound/zhandoushengli.mp3"},
};
