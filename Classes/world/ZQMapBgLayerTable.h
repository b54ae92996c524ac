#pragma once
// The background's parallax layers, glows and boss colours. Layer i has the
// z-order and container tag (i + 1) x 100; layers 0 to 3 are the ruined city
// (background type 0), 4 to 7 the space of the gold area (type 1).

#include <cstdint>

#include "stage/base/Geometry.h"

constexpr int kBgLayerCount = 8;
constexpr int kBgLayersPerType = 4;
constexpr int kBgPictureCount = 19;
constexpr int kBgPictureNameLength = 20;

// A layer's z-order (and its container's tag) and back.
constexpr int bgLayerZOrder(int layer) {
    return (layer + 1) * 100;
}
constexpr int bgLayerOfZOrder(int zOrder) {
    return zOrder / 100 - 1;
}
constexpr bool isBgLayerZOrder(int zOrder) {
    return zOrder % 100 == 0 && zOrder >= 100 && zOrder <= kBgLayerCount * 100;
}

// The pictures of every layer, one after another (a picture's index within its
// layer is its sprites' tag).
constexpr char kBgPictureNames[kBgPictureCount][kBgPictureNameLength] = {
    "fxcs_yj_2.png",  "fxcs_yj_3.png",    "fxcs_yj_4.png",     "fxcs_zyj_0.png",   "fxcs_zyj_1.png",
    "fxcs_zyj_2.png", "fxcs_zj_0.png",    "fxcs_zj_1.png",     "fxcs_zj_2.png",    "fxcs_zj_3.png",
    "fxcs_zj_4.png",  "fxcs_yun_0.png",   "fxcs_yun_1.png",    "fxcs_yun_2.png",   "fxcs_yun_3.png",
    "taikong_yj.png", "taikong_zj_1.png", "taikong_zyj_0.png", "taikong_zj_0.png",
};

struct BgLayerRow {
    int firstPicture;  // into kBgPictureNames
    int pictureCount;
    int copiesEach;        // pooled sprites made per picture at start
    float scrollFactor;    // the fraction of the road's scroll distance the layer moves
    float baseY;           // the y of a sprite's bottom edge ...
    bool baseYLessHeight;  // ... less the sprite's height (the clouds hang from it)
    float extraGap;        // added after each sprite ...
    bool randomGap;        // ... or a new draw in -50..50 for each sprite
};

// A random gap is (r - 0.5) x this, r in [0, 1).
constexpr float kBgRandomGapSpan = 100;

// The most a gap of the layer can take back from the sprite before it.
constexpr float bgNarrowestGap(const BgLayerRow& row) {
    return row.randomGap ? -kBgRandomGapSpan / 2 : row.extraGap;
}

constexpr BgLayerRow kBgLayerTable[kBgLayerCount] = {
    {0, 3, 3, 0.04f, -16, false, -1, false},     // 0 ruins
    {3, 3, 8, 0.06f, -16, false, 0, true},       // 1 far buildings
    {6, 5, 8, 0.12f, -16, false, 0, true},       // 2 near buildings
    {11, 4, 8, 0.03f, 570, true, 0, true},       // 3 clouds
    {15, 1, 3, 0.06f, 0, false, -1, false},      // 4 space horizon
    {16, 1, 10, 0.07f, 198, false, 900, false},  // 5 far rocks
    {17, 1, 10, 0.10f, 160, false, 800, false},  // 6 middle rocks
    {18, 1, 10, 0.14f, 130, false, 700, false},  // 7 near rocks
};

// The two glows behind the ruins, which dim and brighten forever.
struct BgGlow {
    const char* frame;
    stage::Vec2 position;  // in the container of layer 0
    float scale;
    float fadeOutSeconds;  // down to kBgGlowDimOpacity
    float fadeInSeconds;   // back to 255
};
constexpr std::uint8_t kBgGlowDimOpacity = 150;
constexpr BgGlow kBgGlows[] = {
    {"fxcs_guang0.png", {133, 219}, 1.0f, 3.5f, 2.5f},
    {"fxcs_guang1.png", {717, 214}, 1.3f, 2.5f, 1.5f},
};

// The colour layer's picture by colour type; a boss that is not listed below has
// the red one.
constexpr int kBossColorTypeCount = 7;
constexpr int kDefaultBossColorType = 4;
constexpr const char* kBossColorPictures[kBossColorTypeCount] = {
    "game/effect_layer_yellow1.png", "game/effect_layer_green.png", "game/effect_layer_pink1.png",
    "game/effect_layer_purple.png",  "game/effect_layer_red.png",   "game/effect_layer_pink2.png",
    "game/effect_layer_yellow2.png",
};

struct BossColorRow {
    int npcType;
    int colorType;
};

constexpr BossColorRow kBossColorTable[] = {
    {1, 0}, {3, 1}, {5, 2}, {7, 3}, {9, 4}, {11, 5}, {13, 6},
};
