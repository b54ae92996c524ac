#pragma once
// What the effect layer draws for each kind: the particle pools and the bursts
// that fire them, the hit animations and the floating-label styles.

#include <cstdint>

#include "stage/base/Geometry.h"

// --- particle bursts ---------------------------------------------------------------

constexpr int kParticlePoolCount = 16;
// A faster emitter would cost more than a short burst needs.
constexpr float kParticleEmissionCap = 80.0f;
// The z-order of a fired burst inside the effect layer: above every other effect.
constexpr int kParticleBurstZOrder = 50;

struct ParticlePoolLook {
    const char* file;
    int count;  // systems made at the start of a run; playAnimateForBomb never grows the pool
};

constexpr ParticlePoolLook kParticlePoolTable[kParticlePoolCount] = {
    {"lz/woodbreak.plist", 2},       // 0
    {"lz/woodbreak2.plist", 2},      // 1
    {"lz/stonebreak.plist", 2},      // 2
    {"lz/stonebreak2.plist", 2},     // 3
    {"lz/eatgolda1.plist", 2},       // 4
    {"lz/eatgolda2.plist", 2},       // 5
    {"lz/eatgolda3.plist", 2},       // 6
    {"lz/eatgolda4.plist", 2},       // 7
    {"lz/glassbreak.plist", 1},      // 8
    {"lz/smoke1.plist", 5},          // 9
    {"lz/gold1.plist", 3},           // 10
    {"lz/gold2.plist", 2},           // 11
    {"lz/star_bomb.plist", 5},       // 12
    {"lz/yellow_succeed.plist", 5},  // 13
    {"lz/dark_smoke.plist", 3},      // 14
    {"lz/112.plist", 1},             // 15
};

struct BombParticleLook {
    int pools[4];  // fired in this order
    int poolCount;
};

constexpr int kBombParticleKindCount = 11;
constexpr BombParticleLook kDarkSmokeBurst = {{14}, 1};

// One row per BOMB_PARTICLE value; 3 has no burst of its own and, like any value
// outside the table, gives dark smoke.
constexpr BombParticleLook kBombParticleTable[kBombParticleKindCount] = {
    {{10, 11}, 2},      // 0 PARTICLE_GOLD
    {{0, 1}, 2},        // 1 PARTICLE_WOOD
    {{2, 3}, 2},        // 2 PARTICLE_STONE
    kDarkSmokeBurst,    // 3
    {{8}, 1},           // 4 PARTICLE_GLASS
    {{9}, 1},           // 5 PARTICLE_SMOKE
    {{4, 5, 6, 7}, 4},  // 6 PARTICLE_EAT_GOLD
    {{12}, 1},          // 7 PARTICLE_STAR_BOMB
    {{13}, 1},          // 8 PARTICLE_SUCCEED
    kDarkSmokeBurst,    // 9 PARTICLE_DARK_SMOKE
    {{15}, 1},          // 10 PARTICLE_112
};

constexpr const BombParticleLook& bombParticleLook(int kind) {
    if (kind < 0 || kind >= kBombParticleKindCount) return kDarkSmokeBurst;
    return kBombParticleTable[kind];
}

// --- hit animations ----------------------------------------------------------------

enum class EffectTarget { Lower, Upper };

// How a sprite effect plays before it removes itself.
enum class EffectMotion {
    Animate,         // the animation once
    AnimateSliding,  // the animation while moving by (-100, 0) in 0.5 s
    AnimateLate,     // hidden; waits the delay, shows, animates, fades out in 0.05 s
    AnimateGrowing,  // the animation while scaling to 2.5 in 0.3 s
    FadeOut,         // fades out in 0.25 s
    Rise,            // moves by (0, 50) in 0.4 s, then fades out in 0.5 s
    Beam,            // BOMB_FTBZ: two sprites from one point to another
};

struct BombSpriteLook {
    const char* frame;      // the first sprite frame
    const char* animation;  // from the animation packs; a "%d" format when variants > 0
    int variants;           // the animation's number is drawn from 1..variants
    float scaleX;
    float scaleY;
    float scaleJitter;  // scale 1 + (r - 0.5) × jitter, r drawn after the variant
    stage::Vec2 anchor;
    float rotation;
    stage::Color3B color;
    std::uint8_t opacity;
    EffectTarget layer;
    bool scrollsWithRoad;
    EffectMotion motion;
};

constexpr int kBombSpriteKindCount = 18;
constexpr stage::Vec2 kEffectCentre = {0.5f, 0.5f};
constexpr stage::Vec2 kEffectBottomCentre = {0.5f, 0};
// The anchors of the pictures that are not held by their centre or bottom centre.
constexpr stage::Vec2 kBombUpAnchor = {0.5f, 0.15f};
constexpr stage::Vec2 kSpikesAnchor = {0.5f, 0.055f};
constexpr stage::Vec2 kLightAttackAnchor = {0.5f, 0.05f};
constexpr stage::Vec2 kStarHandAnchor = {0.5f, 0.3f};
constexpr stage::Vec2 kBirdFireAnchor = {0.05f, 0.5f};
constexpr stage::Color3B kEffectNoTint = stage::Color3B::white();
constexpr stage::Color3B kEffectRedTint = {255, 0, 0};

// One row per BOMB_SPRITE value; a value outside the table draws nothing.
constexpr BombSpriteLook kBombSpriteTable[kBombSpriteKindCount] = {
    // frame, animation, variants, scale x, y, jitter, anchor, rotation, colour, opacity, layer, scrolls,
    // motion
    {"eff_dj1.png", "attack_bomb1", 0, 1, 1, 0, kEffectCentre, 0, kEffectNoTint, 255, EffectTarget::Lower,
     false, EffectMotion::Animate},
    {"eff_dj1.png", "hero_be_hit", 0, 1, 1, 0, kEffectCentre, 0, kEffectNoTint, 255, EffectTarget::Lower,
     false, EffectMotion::Animate},
    {"ani_atked49_1.png", "npc_bomb_%d", 4, 1, 1, 0.4f, kEffectCentre, 0, kEffectNoTint, 255,
     EffectTarget::Lower, false, EffectMotion::Animate},
    {"ani_atked55_1.png", "bomb_up", 0, 1, 1, 0, kBombUpAnchor, 0, kEffectNoTint, 255, EffectTarget::Upper,
     false, EffectMotion::Animate},
    {"ani_atked56_1.png", "spikes_up", 0, 1, 1, 0, kSpikesAnchor, 0, kEffectNoTint, 255, EffectTarget::Upper,
     false, EffectMotion::Animate},
    {"ani_atked48_1.png", "boss_hand", 0, 1.8f, 1.8f, 0, kEffectCentre, 0, kEffectNoTint, 255,
     EffectTarget::Upper, false, EffectMotion::AnimateSliding},
    {"eff_h_ftbz0.png", "battleax_hit", 0, 2.2f, 2.2f, 0, kEffectBottomCentre, 0, kEffectNoTint, 255,
     EffectTarget::Upper, false, EffectMotion::Animate},
    {"eff_h_ftbz0.png", "battleax_hit", 0, 1, 1, 0, kEffectBottomCentre, 0, kEffectNoTint, 255,
     EffectTarget::Upper, false, EffectMotion::AnimateLate},
    {"eff_h_fttw0.png", "battleax_light", 0, 2.2f, 2.2f, 0, kEffectCentre, 0, kEffectNoTint, 255,
     EffectTarget::Upper, false, EffectMotion::Animate},
    {"xhs_link_bomb8.png", "light_blue_hit_effect", 0, 2, 2, 0, kEffectCentre, 0, kEffectNoTint, 255,
     EffectTarget::Lower, false, EffectMotion::Animate},
    {"link_bomb8.png", "light_red", 0, 2, 2, 0, kEffectCentre, 0, kEffectNoTint, 255, EffectTarget::Lower,
     false, EffectMotion::Animate},
    {"eff_b3_sd2_0.png", "light_attack", 0, 1.7f, 1.7f, 0, kLightAttackAnchor, 0, kEffectNoTint, 255,
     EffectTarget::Lower, true, EffectMotion::Animate},
    {"tl.png", nullptr, 0, 1.3f, 1.3f, 0, kEffectCentre, 0, kEffectRedTint, 200, EffectTarget::Lower, true,
     EffectMotion::FadeOut},
    {"level_up.png", nullptr, 0, 1, 1, 0, kEffectCentre, 0, kEffectNoTint, 255, EffectTarget::Lower, false,
     EffectMotion::Rise},
    {"eff_th.png", "bird_fire", 0, 3, 1, 0, kBirdFireAnchor, -90, kEffectNoTint, 255, EffectTarget::Lower,
     false, EffectMotion::Animate},
    {"EFF_CW2_ATK1.png", "arrow_bomb", 0, 1.7f, 1.7f, 0, kEffectCentre, 0, kEffectNoTint, 255,
     EffectTarget::Lower, false, EffectMotion::Animate},
    {"b_eff_h_ftbzZ.png", nullptr, 0, 0.25f, 4.5f, 0, kEffectBottomCentre, 0, kEffectNoTint, 255,
     EffectTarget::Lower, false, EffectMotion::Beam},
    {"bc_bcc1.png", "new_star_hand_over", 0, 1, 1, 0, kStarHandAnchor, 0, kEffectNoTint, 255,
     EffectTarget::Upper, false, EffectMotion::AnimateGrowing},
};

// The beam's second sprite, where the beam lands.
constexpr const char* kBeamEndFrame = "b_eff_h_ftbzX.png";
constexpr float kBeamEndScaleY = 4.5f;
constexpr float kBeamTravelSeconds = 0.12f;

// --- floating labels ---------------------------------------------------------------

enum class LabelFace { None, BlueFont, RedFont, HeroAtlas };
enum class LabelMotion { None, Jump, FadeAndPulse };

struct FloatingLabelLook {
    LabelFace face;
    float scale;
    LabelMotion motion;
    stage::Vec2 jumpBy;
    bool withCoin;  // the coin picture to the left of the number
};

constexpr int kLabelKindCount = 7;

// One row per LABEL_KIND value; a value outside the table draws nothing.
constexpr FloatingLabelLook kFloatingLabelTable[kLabelKindCount] = {
    {LabelFace::None, 1, LabelMotion::None, {}, false},               // 0 LABEL_NONE
    {LabelFace::BlueFont, 0.7f, LabelMotion::Jump, {60, 0}, false},   // 1 LABEL_NPC_DAMAGE
    {LabelFace::BlueFont, 0.7f, LabelMotion::Jump, {-60, 0}, false},  // 2 LABEL_HERO_DAMAGE
    {LabelFace::RedFont, 0.7f, LabelMotion::Jump, {0, 0}, false},     // 3 LABEL_COUNT_DOWN
    {LabelFace::HeroAtlas, 1, LabelMotion::FadeAndPulse, {}, false},  // 4 LABEL_TIME_PLUS
    {LabelFace::HeroAtlas, 1, LabelMotion::Jump, {0, 0}, false},      // 5 LABEL_GIFT
    {LabelFace::HeroAtlas, 1, LabelMotion::Jump, {0, 0}, true},       // 6 LABEL_GOLD
};

constexpr const char* kBlueDamageFont = "font/stage-scene-control-panel-font-blue.fnt";
constexpr const char* kRedDamageFont = "font/stage-scene-control-panel-font-red.fnt";
constexpr const char* kHeroAtlasPicture = "game/hero.png";
constexpr int kHeroAtlasGlyphWidth = 19;
constexpr int kHeroAtlasGlyphHeight = 21;
constexpr char kHeroAtlasFirstChar = '.';
constexpr const char* kCoinPicture = "game/game_dj_jb1.png";

// A jump label: one jump of height 70 in 0.5 s, fading out over its last 0.25 s.
constexpr float kLabelJumpSeconds = 0.5f;
constexpr float kLabelJumpHeight = 70.0f;
constexpr float kLabelFadeDelay = 0.35f;
constexpr float kLabelFadeSeconds = 0.25f;
