#pragma once
// The enemy kinds, their action states and their constant tables: how each kind
// is drawn and how strong it is, which bones break off and fly when it is hit and
// killed, and which gifts a boss throws. Designers tune these rows; KXNpc reads them.

#include "world/KXBox.h"

// Nine families of two: the even member is the ordinary monster, the odd member
// the boss of the same family; both use the family's armature.
enum NPC_TYPE {
    NPC_BOSS_MOB = 0,
    NPC_BOSS_KING = 1,
    NPC_MONSTER3_MOB = 2,
    NPC_MONSTER3_KING = 3,
    NPC_PET1_MOB = 4,
    NPC_PET1_KING = 5,
    NPC_PET2_MOB = 6,
    NPC_PET2_KING = 7,
    NPC_BOSS1_MOB = 8,
    NPC_BOSS1_KING = 9,
    NPC_MONSTER1_MOB = 10,
    NPC_MONSTER1_KING = 11,
    NPC_MONSTER2_MOB = 12,
    NPC_MONSTER2_KING = 13,
    NPC_MONSTER4_MOB = 14,
    NPC_MONSTER4_KING = 15,
    NPC_MONSTER5_MOB = 16,
    NPC_MONSTER5_KING = 17,
};

constexpr int kNpcTypeCount = 18;

constexpr bool isNpcType(int type) {
    return type >= 0 && type < kNpcTypeCount;
}

// The action state of an enemy; see KXNpc::updateState for the gate.
enum NPC_STATE {
    NPC_STATE_ATTACK = 0,    // "attack"
    NPC_STATE_RUN = 1,       // "run"
    NPC_STATE_STAND = 2,     // "stand"
    NPC_STATE_BE_HIT = 3,    // "be_hit"
    NPC_STATE_DEAD = 4,      // no movement: entering it kills the enemy; final
    NPC_STATE_HIT_OVER = 5,  // the flinch has ended; passes at once to the idle state
};

// The armature family of each kind.
constexpr const char* npcArmatureTable[kNpcTypeCount] = {
    "boss",  "boss",     "monster3", "monster3", "pet1",     "pet1",     "pet2",     "pet2",     "boss1",
    "boss1", "monster1", "monster1", "monster2", "monster2", "monster4", "monster4", "monster5", "monster5",
};

struct NpcDisplay {
    float armatureScale;
    float bodyWidthFactor;   // of the scaled armature's width
    float bodyHeightFactor;  // of the scaled armature's height
    float animationSpeed;    // speed scale of the armature's playback
};

constexpr NpcDisplay npcDisplayTable[kNpcTypeCount] = {
    {0.6f, 0.9f, 1.0f, 1.2f},  // 0
    {0.9f, 0.9f, 1.0f, 1.2f},  // 1
    {0.6f, 0.6f, 0.8f, 1.2f},  // 2
    {0.9f, 0.6f, 0.8f, 1.2f},  // 3
    {0.8f, 0.6f, 0.8f, 1.2f},  // 4
    {1.2f, 0.6f, 0.8f, 1.2f},  // 5
    {0.8f, 0.6f, 0.8f, 1.2f},  // 6
    {1.2f, 0.6f, 0.8f, 1.2f},  // 7
    {0.6f, 0.5f, 1.0f, 1.2f},  // 8
    {0.9f, 0.5f, 1.0f, 1.2f},  // 9
    {0.6f, 0.8f, 1.0f, 1.2f},  // 10
    {1.0f, 0.8f, 1.0f, 1.2f},  // 11
    {0.6f, 0.5f, 0.7f, 1.2f},  // 12
    {1.0f, 0.5f, 0.7f, 1.2f},  // 13
    {0.3f, 0.5f, 0.7f, 1.0f},  // 14
    {0.5f, 0.5f, 0.7f, 1.0f},  // 15
    {0.3f, 0.5f, 0.7f, 1.0f},  // 16
    {0.5f, 0.5f, 0.7f, 1.0f},  // 17
};

// The display row of a kind; a value outside the kinds reads the first kind's.
constexpr const NpcDisplay& npcDisplayRow(int type) {
    return npcDisplayTable[isNpcType(type) ? type : 0];
}

// Hit points, experience, attack and range are truncated to integers when read.
struct NpcStat {
    float type;  // equal to the row; not read
    float hp;
    float exp;     // experience and score the hero gets for the kill
    float attack;  // base attack, before the hero-level rise
    float attackRange;
    float secondsBetweenAttacks;
    float searchRange;
    float chaseSpeedScale;  // SpeedScale of a monster that has the hero
    float boss;             // 1 or 0
};

constexpr NpcStat npcStatTable[kNpcTypeCount] = {
    {0, 160, 10, 30, 100, 0.5f, 600, 0.2f, 0},    {1, 1000, 500, 80, 150, 0.8f, 600, 0.3f, 1},
    {2, 320, 20, 50, 100, 0.5f, 600, 0.2f, 0},    {3, 3000, 1000, 100, 150, 0.8f, 600, 0.3f, 1},
    {4, 40, 10, 20, 500, 0.8f, 800, 0.2f, 0},     {5, 7000, 3000, 120, 150, 0.8f, 600, 0.2f, 1},
    {6, 80, 20, 30, 500, 0.8f, 800, 0.1f, 0},     {7, 20000, 5000, 150, 150, 0.8f, 600, 0.1f, 1},
    {8, 400, 100, 100, 500, 2.0f, 600, -0.3f, 0}, {9, 900000, 50000, 1000, 350, 0.8f, 600, 0.2f, 1},
    {10, 400, 30, 65, 400, 2.8f, 500, 0.0f, 0},   {11, 40000, 10000, 250, 350, 0.8f, 600, 0.2f, 1},
    {12, 800, 50, 80, 170, 0.8f, 600, 0.2f, 0},   {13, 200000, 20000, 500, 300, 0.8f, 600, 0.3f, 1},
    {14, 40, 10, 20, 500, 0.8f, 800, 0.2f, 0},    {15, 7000, 3000, 120, 150, 0.8f, 600, 0.2f, 1},
    {16, 80, 20, 30, 500, 0.8f, 800, 0.1f, 0},    {17, 20000, 5000, 150, 150, 0.8f, 600, 0.1f, 1},
};

// The stat row of a kind; a value outside the kinds reads the first kind's, so
// every later read of an enemy built with one stays in the table.
constexpr const NpcStat& npcStatRow(int type) {
    return npcStatTable[isNpcType(type) ? type : 0];
}

// The bones of each kind. Weak parts break off in this order as a boss's hit
// points fall (the last one never breaks, it only flashes); death pieces fly off
// when the enemy dies. Bones the armature lacks are skipped.
constexpr int kMaxWeakParts = 4;
constexpr int kMaxDeathPieces = 10;

struct NpcBones {
    int weakPartCount;
    const char* weakParts[kMaxWeakParts];
    int deathPieceCount;
    const char* deathPieces[kMaxDeathPieces];
};

constexpr NpcBones npcBoneTable[kNpcTypeCount] = {
    {0, {}, 9, {"hand_r", "arm_r", "head", "body", "xt_l", "foot_r", "dt_r", "body", "hand_l"}},
    {1, {"body"}, 9, {"body", "foot_l", "xt_l", "foot_r", "xt_r", "dt_r", "hand_r", "arm_l", "hand_l"}},
    {0,
     {},
     10,
     {"Layer35", "Layer37", "Layer23", "Layer21", "Layer14", "Layer14", "Layer34", "Layer36", "Layer31",
      "Layer13"}},
    {1,
     {"Layer35"},
     9,
     {"Layer35", "Layer14", "Layer34", "Layer36", "Layer31", "Layer13", "Layer15", "Layer17", "Layer22"}},
    {0, {}, 6, {"wings", "body", "hand", "ear_r", "ear_l", "foot"}},
    {2, {"wings", "body"}, 5, {"body", "hand", "ear_r", "ear_l", "foot"}},
    {0, {}, 6, {"ear_r", "ear_l", "wings", "body", "foot", "hand"}},
    {4, {"ear_r", "ear_l", "wings", "body"}, 3, {"body", "foot", "hand"}},
    {0, {}, 7, {"wings", "Layer15", "Layer16", "Layer23", "Layer18", "Layer20", "Layer19"}},
    {2, {"wings", "Layer15"}, 6, {"Layer15", "Layer16", "Layer23", "Layer18", "Layer20", "Layer19"}},
    {0,
     {},
     10,
     {"Layer33", "Layer14", "Layer17", "Layer29", "Layer30", "Layer43", "Layer18", "Layer27", "Layer16",
      "Layer32"}},
    {1,
     {"Layer32"},
     10,
     {"Layer32", "Layer33", "Layer14", "Layer17", "Layer29", "Layer30", "Layer43", "Layer18", "Layer27",
      "Layer16"}},
    {0,
     {},
     9,
     {"Layer14", "Layer26", "Layer27", "Layer29", "Layer30", "Layer22", "Layer23", "Layer17", "Layer16"}},
    {3,
     {"Layer2", "Layer17", "Layer14"},
     7,
     {"Layer14", "Layer26", "Layer27", "Layer29", "Layer30", "Layer22", "Layer23"}},
    {0, {}, 6, {"Layer40", "Layer42", "Layer30", "Layer36", "Layer28", "Layer49"}},
    {1, {"Layer30"}, 6, {"Layer40", "Layer42", "Layer30", "Layer36", "Layer28", "Layer49"}},
    {0, {}, 7, {"Layer37", "Layer20", "Layer30", "Layer26", "Layer39", "Layer41", "Layer24"}},
    {1, {"Layer37"}, 7, {"Layer37", "Layer20", "Layer30", "Layer26", "Layer39", "Layer41", "Layer24"}},
};

// What a death list answers after its end, and for a kind without one.
constexpr const char* kBombPartListEnd = "over";

// The gifts a beaten boss throws: a row of four per boss, then (in a black-hole
// run) four more read on from the next row.
constexpr int kBossGiftRowCount = 7;
constexpr int kBossGiftsPerRow = 4;

constexpr int bossGiftTable[kBossGiftRowCount][kBossGiftsPerRow] = {
    {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_TY_BS, BOX_GIFT_TY_YQ},
    {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_SPECIAL_1, BOX_GIFT_SPECIAL_2},
    {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_SPECIAL_1, BOX_GIFT_SPECIAL_2},
    {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_SPECIAL_3, BOX_GIFT_TY_YQ},
    {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_TY_BS, BOX_GIFT_SPECIAL_3},
    {BOX_GIFT_GOLD, BOX_GIFT_STONE, BOX_GIFT_HZ_1, BOX_GIFT_HZ_2},
    {BOX_GIFT_HZ_1, BOX_GIFT_STONE, BOX_GIFT_HZ_2, BOX_GIFT_HZ_3},
};

// The row of bossGiftTable by NPC_TYPE; -1 for the monsters, which throw nothing.
constexpr int bossGiftRowTable[kNpcTypeCount] = {-1, 0,  -1, 1,  -1, 2,  -1, 3,  -1,
                                                 6,  -1, 4,  -1, 5,  -1, 2,  -1, 3};
