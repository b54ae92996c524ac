#pragma once
// The hero's constant tables: per form, each combat value's base and per-level
// addition, and per hero type how his armature is shown and sized.

#include <array>

// The row of heroStatTable the hero's values come from.
enum HERO_FORM {
    HERO_FORM_NORMAL = 0,
    HERO_FORM_SUPER_MAN = 1,
};

// The columns of heroStatTable (1, 21 and 24 are kept but never read).
enum HERO_STAT {
    HERO_STAT_JUMP_HIGH = 0,
    HERO_STAT_UNUSED_1 = 1,
    HERO_STAT_ATTACK_PER_LEVEL = 2,
    HERO_STAT_HP_BASE = 3,
    HERO_STAT_HP_ADD = 4,
    HERO_STAT_POWER_BASE = 5,
    HERO_STAT_POWER_ADD = 6,
    HERO_STAT_ATTACK1_BASE = 7,
    HERO_STAT_ATTACK1_ADD = 8,
    HERO_STAT_ATTACK2_BASE = 9,
    HERO_STAT_ATTACK2_ADD = 10,
    HERO_STAT_ATTACK3_BASE = 11,
    HERO_STAT_ATTACK3_ADD = 12,
    HERO_STAT_ATTACK4_BASE = 13,
    HERO_STAT_ATTACK4_ADD = 14,
    HERO_STAT_ATTACK_X_BASE = 15,
    HERO_STAT_ATTACK_X_ADD = 16,
    HERO_STAT_ATTACK_XX_BASE = 17,
    HERO_STAT_ATTACK_XX_ADD = 18,
    HERO_STAT_ATTACK_XXX_BASE = 19,
    HERO_STAT_ATTACK_XXX_ADD = 20,
    HERO_STAT_UNUSED_21 = 21,
    HERO_STAT_SKILL1_BASE = 22,
    HERO_STAT_SKILL1_ADD = 23,
    HERO_STAT_UNUSED_24 = 24,
    HERO_STAT_SKILL2_BASE = 25,
    HERO_STAT_SKILL2_ADD = 26,
    HERO_STAT_COUNT = 27,
};

using HeroStatRow = std::array<int, HERO_STAT_COUNT>;

// Indexed [HERO_FORM][HERO_STAT].
inline constexpr std::array<HeroStatRow, 2> heroStatTable = {{
    // jump, -, atk/lvl, hp, hp+, power, power+, a1, a1+, a2, a2+, a3, a3+, a4, a4+,
    // x, x+, xx, xx+, xxx, xxx+, -, skill1, skill1+, -, skill2, skill2+
    {850, 1, 8, 100, 100, 0, 0, 15, 20, 20, 20, 25, 30, 30, 40, 0, 0, 20, 20, 40, 30, -1, 0, 0, -1, 0, 0},
    {850, 1,  12, 200, 100, 280, 50,  30, 40, 35, 60, 40,  80, 60,
     120, 60, 40, 120, 120, 150, 100, 0,  20, 60, 1,  300, 900},
}};

inline constexpr int heroStat(int form, HERO_STAT column) {
    return heroStatTable[static_cast<std::size_t>(form)][column];
}

// How a hero type's armature is shown: its scale, the share of its content size
// the hero's collision size takes, its animation speed, and where the shield
// sits across him.
struct ActorDisplay {
    float armatureScale;
    float contentWidthFactor;
    float contentHeightFactor;
    float animationSpeed;
    float shieldFactor;
};

// Indexed by hero type; only type 0 is ever built.
inline constexpr std::array<ActorDisplay, 2> actorDisplayTable = {{
    {0.4f, 0.8f, 1.0f, 1.2f, 0.25f},
    {0.4f, 0.8f, 1.0f, 1.2f, 0.25f},
}};
