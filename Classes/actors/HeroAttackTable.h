#pragma once
// What each of the hero's attacks (ATTACK_STATE) plays, how far it carries him
// forward, what it sounds like in each form and which rectangle it strikes.

#include <array>

#include "actors/AttackState.h"
#include "app/SoundId.h"

// How an attack's rectangle is taken from the hero's collision rectangle.
enum ATTACK_AREA {
    ATTACK_AREA_NONE = 0,       // the empty rectangle at the origin
    ATTACK_AREA_OFFSET = 1,     // origin (minX + x, minY + y), size width × height
    ATTACK_AREA_COLLISION = 2,  // the collision rectangle itself
};

// The dash attack moves him to this x instead of forward.
inline constexpr float kDashAttackX = 700;

struct HeroAttack {
    const char* movement;  // null: nothing is played
    float forward;         // points moved right in kAttackForwardSeconds
    int normalSound;       // SOUND_ID, or 0 for none
    int transformedSound;  // SOUND_ID, or 0 for none
    int area;              // ATTACK_AREA
    float x, y, width, height;
};

inline constexpr float kAttackForwardSeconds = 0.1f;

// Indexed by ATTACK_STATE.
inline constexpr std::array<HeroAttack, 9> heroAttackTable = {{
    // movement, forward, normal sound, transformed sound, area, x, y, width, height
    {nullptr, 0, 0, 0, ATTACK_AREA_NONE, 0, 0, 0, 0},                                     // ATTACK_NONE
    {"ATTACK_1", 5, SOUND_YELL, SOUND_ATTACK_7001, ATTACK_AREA_OFFSET, 40, 0, 50, 80},    // ATTACK_1
    {"ATTACK_2", 10, SOUND_YELL, SOUND_ATTACK_7002, ATTACK_AREA_OFFSET, 40, 0, 70, 110},  // ATTACK_2
    {"ATTACK_3", 15, SOUND_YELL, SOUND_ATTACK_7001, ATTACK_AREA_OFFSET, 40, 0, 50, 100},  // ATTACK_3
    {"ATTACK_4", 15, SOUND_HIT, SOUND_ATTACK_7330, ATTACK_AREA_OFFSET, 0, 30, 90, 140},   // ATTACK_4
    {"jump_attack_1", 0, 0, 0, ATTACK_AREA_COLLISION, 0, 0, 0, 0},                        // ATTACK_JUMP
    {"attack_X_X", 0, 0, 0, ATTACK_AREA_COLLISION, 0, 0, 0, 0},                           // ATTACK_XX
    {"attack_X_1", 0, SOUND_ATTACK_6320, SOUND_ATTACK_6320, ATTACK_AREA_COLLISION, 0, 0, 0,
     0},                                                          // ATTACK_XXX_1
    {"attack_X_2", 0, 0, 0, ATTACK_AREA_OFFSET, 40, 0, 80, 100},  // ATTACK_XXX_2
}};

// The row of an ATTACK_STATE; ATTACK_NONE's for a value outside the table.
inline constexpr const HeroAttack& heroAttack(int attackState) {
    if (attackState < 0 || attackState >= static_cast<int>(heroAttackTable.size())) return heroAttackTable[0];
    return heroAttackTable[static_cast<std::size_t>(attackState)];
}
