#pragma once
// The 58 road-object kinds as data: the picture each is built from, how many the
// map prebuilds per run, whether the hero stands on it and attacks break it, how
// large its collision box is against the picture, and what a gift pays into;
// then what each kind shows and sounds when it ends.

#include <array>

#include "app/SaveId.h"
#include "app/SoundId.h"
#include "world/KXBox.h"
#include "world/KXEffectLayer.h"

constexpr int kNoGiftSave = -1;

struct BoxKindRow {
    const char* picture;  // sprite frame of createBox; null: never built through it
    int poolCount;        // boxes prebuilt into the kind's pool at the start of a run
    bool solid;           // a block for the hero (IsPervious false)
    bool breaks;          // an attack destroys it (IsCanBeDestroyed)
    float collideWidth;   // collision box against the picture's size
    float collideHeight;
    int giftSaveId;  // saved value a gift adds its AttackValue to; kNoGiftSave otherwise
};

// Rows by BOX_TYPE (KXBox.h); the comment names the member.
constexpr std::array<BoxKindRow, kBoxTypeCount> boxKindTable = {{
    {"Stein.png", 0, false, false, 1, 1, kNoGiftSave},                 // 0 BOX_BLANK
    {nullptr, 0, true, false, 1, 1, kNoGiftSave},                      // 1 BOX_ROAD
    {nullptr, 0, true, false, 1, 1, kNoGiftSave},                      // 2 BOX_ROAD_GAP
    {nullptr, 0, true, false, 1, 1, kNoGiftSave},                      // 3 BOX_ROAD_GOLD
    {"za_xiang.png", 25, true, true, 1, 1, kNoGiftSave},               // 4 BOX_CRATE
    {"za_shitou.png", 10, true, true, 1, 1, kNoGiftSave},              // 5 BOX_STONE
    {"za_yout.png", 10, true, true, 1, 1, kNoGiftSave},                // 6 BOX_OIL_DRUM
    {"za_ni.png", 10, true, true, 1, 1, kNoGiftSave},                  // 7 BOX_MUD
    {"block-bounce-stone03.png", 5, true, true, 1, 1, kNoGiftSave},    // 8 BOX_BOUNCE_STONE
    {"za_diaol.png", 10, false, true, 1, 1, kNoGiftSave},              // 9 BOX_HANG_L
    {"za_diaoc.png", 10, false, true, 1, 1, kNoGiftSave},              // 10 BOX_HANG_C
    {"za_diaoy.png", 10, false, true, 1, 1, kNoGiftSave},              // 11 BOX_HANG_Y
    {"bomb_buchet.png", 5, true, true, 1, 1, kNoGiftSave},             // 12 BOX_BOMB_BUCKET
    {"coin01_0000.png", 100, false, false, 1, 1, kNoGiftSave},         // 13 BOX_COIN
    {"MTL.png", 2, true, false, 1, 1, kNoGiftSave},                    // 14 BOX_MOTORBIKE
    {"super_plane.png", 2, true, false, 1, 1, kNoGiftSave},            // 15 BOX_PLANE
    {nullptr, 0, false, false, 1, 1, kNoGiftSave},                     // 16 BOX_RESERVED_16
    {"gravbootshield-turbo.png", 0, false, false, 1, 1, kNoGiftSave},  // 17 BOX_GRAVBOOT_SHIELD
    {"game_jn1.png", 3, false, false, 1, 1, kNoGiftSave},              // 18 BOX_TIME_PLUS
    {"game_jn3.png", 3, false, false, 1, 1, kNoGiftSave},              // 19 BOX_FLY
    {"game_dj_yao.png", 3, false, false, 1, 1, kNoGiftSave},           // 20 BOX_GIANT
    {"game_jn5.png", 3, false, false, 1, 1, kNoGiftSave},              // 21 BOX_MAGNET
    {"game_jn7.png", 3, false, false, 1, 1, kNoGiftSave},              // 22 BOX_HEAL
    {"game_jn4.png", 3, false, false, 1, 1, kNoGiftSave},              // 23 BOX_SHIELD
    {nullptr, 0, false, false, 1, 1, kNoGiftSave},                     // 24 BOX_RESERVED_24
    {"za_zhuan.png", 20, true, false, 1, 1, kNoGiftSave},              // 25 BOX_BRICK
    {"za_boli.png", 20, true, true, 1, 1, kNoGiftSave},                // 26 BOX_GLASS
    {"eff_b3_sd3_0.png", 6, false, false, 1, 1, kNoGiftSave},          // 27 BOX_LIGHT_SIGN
    {"b_2.png", 6, true, true, 1, 1, kNoGiftSave},                     // 28 BOX_ICE
    {"eff_fpfire_0.png", 6, false, false, 1, 1, kNoGiftSave},          // 29 BOX_FIRE
    {"monster2_xb3.png", 6, true, false, 1, 3, kNoGiftSave},           // 30 BOX_HAMMER
    {"0.png", 6, false, false, 1, 1, kNoGiftSave},                     // 31 BOX_RATTAN
    {"jingling_k2.png", 3, false, false, 1, 1, SAVE_GOLD},             // 32 BOX_GIFT_GOLD
    {"shengji_jb3.png", 3, false, false, 1, 1, SAVE_GL_STONE},         // 33 BOX_GIFT_STONE
    {"ty_bs.png", 3, false, false, 1, 1, SAVE_FACTOR_TY_BS},           // 34 BOX_GIFT_TY_BS
    {"ty_yq.png", 3, false, false, 1, 1, SAVE_FACTOR_TY_YQ},           // 35 BOX_GIFT_TY_YQ
    {"special_lygq.png", 3, false, false, 1, 1, SAVE_FACTOR_LYGQ},     // 36 BOX_GIFT_SPECIAL_1
    {"special_hdcjz.png", 3, false, false, 1, 1, SAVE_FACTOR_HDCJZ},   // 37 BOX_GIFT_SPECIAL_2
    {"special_bszy.png", 3, false, false, 1, 1, SAVE_FACTOR_BSZY},     // 38 BOX_GIFT_SPECIAL_3
    {"hz_1.png", 3, false, false, 1, 1, SAVE_FACTOR_HZ1},              // 39 BOX_GIFT_HZ_1
    {"hz_2.png", 3, false, false, 1, 1, SAVE_FACTOR_HZ2},              // 40 BOX_GIFT_HZ_2
    {"hz_3.png", 3, false, false, 1, 1, SAVE_FACTOR_HZ3},              // 41 BOX_GIFT_HZ_3
    {nullptr, 0, false, false, 1, 1, kNoGiftSave},                     // 42 BOX_RESERVED_42
    {nullptr, 0, false, false, 1, 1, kNoGiftSave},                     // 43 BOX_RESERVED_43
    {"image9.png", 20, false, false, 0.9f, 0.9f, kNoGiftSave},         // 44 BOX_PLANE_BULLET
    {"eff_lxq0.png", 20, false, false, 0.7f, 0.5f, kNoGiftSave},       // 45 BOX_STAR_HAND_BULLET
    {"lun1.png", 5, false, false, 1, 1, kNoGiftSave},                  // 46 BOX_PET_WHEEL
    {"xz1.png", 10, false, false, 1, 1, kNoGiftSave},                  // 47 BOX_PET_ARROW
    {nullptr, 0, false, false, 1, 1, kNoGiftSave},                     // 48 BOX_RESERVED_48
    {"Plane22.png", 5, false, false, 0.8f, 0.8f, kNoGiftSave},         // 49 BOX_ENEMY_PLANE
    {"lightball_0.png", 15, false, false, 0.8f, 0.8f, kNoGiftSave},    // 50 BOX_LIGHT_BALL
    {"pinkball_0.png", 15, false, false, 0.8f, 0.8f, kNoGiftSave},     // 51 BOX_PINK_BALL
    {"ani_atked62.png", 10, false, false, 1, 1, kNoGiftSave},          // 52 BOX_ROTATE_BOMB
    {"eff_monster3.png", 3, false, false, 0.8f, 0.8f, kNoGiftSave},    // 53 BOX_GREEN_LIGHT
    {"bullet_huili.png", 10, false, false, 0.7f, 0.7f, kNoGiftSave},   // 54 BOX_HUILI_BULLET
    {"boss1_hua.png", 5, false, false, 1, 1, kNoGiftSave},             // 55 BOX_FLOWER_BOMB
    {"boss2_feib.png", 5, false, false, 1, 1, kNoGiftSave},            // 56 BOX_DART
    {nullptr, 0, false, false, 1, 1, kNoGiftSave},                     // 57 BOX_RESERVED_57
}};

// The row of a kind, or null for a value outside 0..57.
constexpr const BoxKindRow* boxKindRow(int type) {
    if (type < 0 || type >= kBoxTypeCount) return nullptr;
    return &boxKindTable[static_cast<std::size_t>(type)];
}

// Segments and the gap pieces between them: the ground of every collision pass.
constexpr bool isRoadPiece(int type) {
    return type >= BOX_BLANK && type <= BOX_ROAD_GOLD;
}

// Gifts glow, pay into a saved value and home in on the hero once they land.
constexpr bool isGiftKind(int type) {
    return type >= BOX_GIFT_GOLD && type <= BOX_GIFT_HZ_3;
}

// The hero's and the pet's shots: aimed at enemies, they fly on when theirs leaves play.
constexpr bool isHeroSideShot(int type) {
    return type >= BOX_PLANE_BULLET && type <= BOX_RESERVED_48;
}

// How many boxes of a kind the map prebuilds; 0 outside the table.
constexpr int boxPoolCount(int type) {
    const BoxKindRow* row = boxKindRow(type);
    return row == nullptr ? 0 : row->poolCount;
}

// --- the end of a box (showBombEffect) -------------------------------------------------

constexpr int kNoSound = -1;

enum class BombShow {
    Burst,   // a particle burst of the effect layer (BOMB_PARTICLE)
    Sprite,  // a hit animation of the effect layer (BOMB_SPRITE)
};

enum class BombPlace {
    WorldPosition,  // the box's position in world space
    WorldRight,     // its right edge point in world space
    Position,       // its position in its parent's space, unconverted
    HangingColumn,  // three animations up the column a hanging obstacle hung from
};

struct BoxBombRow {
    int firstKind;  // the kinds the row covers, both ends included
    int lastKind;
    int sound;  // SOUND_ID, or kNoSound
    BombShow show;
    int effect;  // BOMB_PARTICLE or BOMB_SPRITE, by show
    BombPlace place;
};

constexpr std::array<BoxBombRow, 17> boxBombTable = {{
    {4, 4, SOUND_BREAK, BombShow::Burst, PARTICLE_WOOD, BombPlace::WorldPosition},
    {5, 5, SOUND_BREAK, BombShow::Burst, PARTICLE_STONE, BombPlace::WorldPosition},
    {6, 7, SOUND_BREAK, BombShow::Burst, PARTICLE_SMOKE, BombPlace::WorldPosition},
    {8, 8, SOUND_EAT_PROP, BombShow::Burst, PARTICLE_SUCCEED, BombPlace::WorldPosition},
    {9, 11, SOUND_BUMP, BombShow::Sprite, BOMB_NPC, BombPlace::HangingColumn},
    {12, 12, SOUND_BUMP, BombShow::Sprite, BOMB_NPC, BombPlace::WorldRight},
    {13, 13, SOUND_EAT_GOLD, BombShow::Burst, PARTICLE_GOLD, BombPlace::WorldPosition},
    {18, 20, SOUND_EAT_PROP, BombShow::Burst, PARTICLE_EAT_GOLD, BombPlace::WorldPosition},
    {21, 22, kNoSound, BombShow::Burst, PARTICLE_EAT_GOLD, BombPlace::WorldPosition},
    {26, 26, SOUND_BREAK, BombShow::Burst, PARTICLE_GLASS, BombPlace::WorldPosition},
    // Only falling ice bursts; settled ice leaves without one.
    {28, 28, kNoSound, BombShow::Burst, PARTICLE_GLASS, BombPlace::Position},
    {30, 30, kNoSound, BombShow::Burst, PARTICLE_STONE, BombPlace::Position},
    {32, 41, SOUND_EAT_PROP, BombShow::Burst, PARTICLE_EAT_GOLD, BombPlace::WorldPosition},
    {44, 44, SOUND_BUMP, BombShow::Sprite, BOMB_ATTACK, BombPlace::WorldRight},
    {45, 45, SOUND_BUMP, BombShow::Burst, PARTICLE_STAR_BOMB, BombPlace::WorldRight},
    {47, 47, kNoSound, BombShow::Sprite, BOMB_ARROW, BombPlace::Position},
    // Every other kind.
    {0, kBoxTypeCount - 1, kNoSound, BombShow::Sprite, BOMB_ATTACK, BombPlace::WorldPosition},
}};

// The first row that covers a kind; the last row covers every kind.
constexpr const BoxBombRow& boxBombRow(int type) {
    for (const BoxBombRow& row : boxBombTable)
        if (type >= row.firstKind && type <= row.lastKind) return row;
    return boxBombTable.back();
}
