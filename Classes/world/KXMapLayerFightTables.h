#pragma once
// The level's fight data: which monster a segment gets at each map level, which
// boss ends each stage, and how fast each kind of shot flies against the road.

#include <array>

#include "actors/NpcStatTable.h"
#include "world/KXBox.h"
#include "world/KXMapLayerTables.h"

constexpr int kMapNpcColumns = 10;  // a column is drawn 0 .. 9 per segment

// The NPC_TYPE of a monster laid on a segment, by the drawn column.
struct MapNpcRow {
    std::array<int, kMapNpcColumns> npcTypeByColumn;
};

// By MapLevel. The road never lays the flying monsters of families 4 and 5.
constexpr std::array<MapNpcRow, kMapLevelCount> mapNpcTable = {{
    {{0, 0, 0, 0, 0, 0, 2, 2, 4, 4}},
    {{2, 0, 2, 2, 2, 2, 2, 2, 4, 4}},
    {{4, 0, 0, 2, 2, 4, 4, 4, 4, 4}},
    {{6, 0, 2, 4, 4, 10, 10, 10, 10, 10}},
    {{10, 2, 0, 12, 6, 10, 10, 2, 6, 10}},
    {{12, 2, 4, 6, 0, 10, 10, 10, 12, 2}},
    {{8, 2, 4, 6, 12, 8, 10, 0, 12, 12}},
    {{0, 2, 4, 6, 12, 12, 8, 8, 10, 10}},
    {{0, 0, 2, 4, 6, 10, 12, 8, 6, 12}},
    {{6, 10, 4, 2, 0, 12, 8, 8, 4, 0}},
}};

// The stage boss by (BossLevel - 1) mod 7; the eighth stage starts the cycle again.
struct BossTypeEntry {
    int npcType;
};

constexpr std::array<BossTypeEntry, 7> bossTypeTable = {{
    {NPC_BOSS_KING},
    {NPC_MONSTER3_KING},
    {NPC_MONSTER4_KING},
    {NPC_MONSTER1_KING},
    {NPC_MONSTER5_KING},
    {NPC_MONSTER2_KING},
    {NPC_BOSS1_KING},
}};

// The SpeedScale addBullet gives a shot: negative flies right, positive flies
// left faster than the road (600 points a second per unit).
struct BulletSpeedEntry {
    int boxType;
    float speedScale;
};

constexpr int kFirstBulletType = BOX_PLANE_BULLET;
constexpr int kLastBulletType = BOX_RESERVED_57;

constexpr std::array<BulletSpeedEntry, kLastBulletType - kFirstBulletType + 1> bulletSpeedScaleTable = {{
    {BOX_PLANE_BULLET, -3.0f},
    {BOX_STAR_HAND_BULLET, -3.0f},
    {BOX_PET_WHEEL, -2.0f},
    {BOX_PET_ARROW, -3.0f},
    {BOX_RESERVED_48, -2.0f},
    {BOX_ENEMY_PLANE, 0.5f},
    {BOX_LIGHT_BALL, 1.0f},
    {BOX_PINK_BALL, 0.5f},
    {BOX_ROTATE_BOMB, 1.0f},
    {BOX_GREEN_LIGHT, 0.5f},
    {BOX_HUILI_BULLET, 0.2f},
    {BOX_FLOWER_BOMB, 0.5f},
    {BOX_DART, 0.8f},
    {BOX_RESERVED_57, 1.1f},
}};

// Rows stand in kind order, so a shot's row is its kind minus the first shot kind.
constexpr bool bulletRowsInKindOrder() {
    for (std::size_t i = 0; i < bulletSpeedScaleTable.size(); ++i)
        if (bulletSpeedScaleTable[i].boxType != kFirstBulletType + static_cast<int>(i)) return false;
    return true;
}
static_assert(bulletRowsInKindOrder(), "bulletSpeedScaleTable rows follow BOX_TYPE");
