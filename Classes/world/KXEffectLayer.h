#pragma once
// The run's short-lived effects over the road: pooled particle bursts, hit and
// explosion animations, floating numbers, the stage banner and the wind lines.
// Every run class reaches it through the registry and passes points in the
// control layer's coordinates (the effect layer sits at the origin).

#include <vector>

#include "stage/base/RefList.h"
#include "stage/core/Layer.h"
#include "stage/media/ParticleSystem.h"

namespace stage {
class FiniteTimeAction;
class Sprite;
}  // namespace stage
struct BombSpriteLook;
struct FloatingLabelLook;

// The burst kinds of playAnimateForBomb; 3 and any unknown value give dark smoke.
enum BOMB_PARTICLE {
    PARTICLE_GOLD = 0,
    PARTICLE_WOOD = 1,
    PARTICLE_STONE = 2,
    PARTICLE_GLASS = 4,
    PARTICLE_SMOKE = 5,
    PARTICLE_EAT_GOLD = 6,
    PARTICLE_STAR_BOMB = 7,
    PARTICLE_SUCCEED = 8,
    PARTICLE_DARK_SMOKE = 9,
    PARTICLE_112 = 10,
};

// The hit animations of playAnimateForBombSprite; a value outside 0..17 draws nothing.
enum BOMB_SPRITE {
    BOMB_ATTACK = 0,
    BOMB_HERO_HIT = 1,
    BOMB_NPC = 2,
    BOMB_UP = 3,
    BOMB_SPIKES_UP = 4,
    BOMB_BOSS_HAND = 5,
    BOMB_BATTLEAX_HIT = 6,
    BOMB_BATTLEAX_HIT_LATE = 7,
    BOMB_BATTLEAX_LIGHT = 8,
    BOMB_LIGHT_BLUE = 9,
    BOMB_LIGHT_RED = 10,
    BOMB_LIGHT_ATTACK = 11,
    BOMB_STREAK = 12,
    BOMB_LEVEL_UP = 13,
    BOMB_BIRD_FIRE = 14,
    BOMB_ARROW = 15,
    BOMB_FTBZ = 16,
    BOMB_STAR_HAND_OVER = 17,
};

// The floating-text styles of showLabelBMFont; a value above 6 draws nothing.
enum LABEL_KIND {
    LABEL_NONE = 0,
    LABEL_NPC_DAMAGE = 1,
    LABEL_HERO_DAMAGE = 2,
    LABEL_COUNT_DOWN = 3,
    LABEL_TIME_PLUS = 4,
    LABEL_GIFT = 5,
    LABEL_GOLD = 6,
};

class KXEffectLayer : public stage::Layer {
public:
    // Object Pool of particle bursts: one list per particle-list file, filled once
    // per run. A system is free while it has no parent: a fired one removes
    // itself from the effect layer when its burst is over.
    using ParticlePool = stage::RefList<stage::ParticleSystem>;

    static KXEffectLayer* create();
    ~KXEffectLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The engine's handler, then initData (once).
    void onEnterTransitionDidFinish() override;

    // Builds the pools, the wind and the two effect layers.
    virtual void initData();

    // Fires the pooled bursts of a BOMB_PARTICLE kind at pos; an exhausted pool
    // skips its burst and never grows.
    virtual void playAnimateForBomb(const stage::Vec2& pos, int kind);
    // A free system of the pool added at z 50, or null. With a file, an exhausted
    // pool grows by one system made from it.
    virtual stage::ParticleSystem* getParticleFromArray(ParticlePool* pool, const char* file);
    // pos2 and delay are read by BOMB_FTBZ (both) and BOMB_BATTLEAX_HIT_LATE (delay).
    virtual void playAnimateForBombSprite(const stage::Vec2& pos, int kind, const stage::Vec2& pos2 = {},
                                          float delay = 0);
    virtual void showLabelBMFont(int kind, const stage::Vec2& pos, const char* text);
    // The banner "game_jsby_%d.png", kind clamped to 1..7, crossing from left to right.
    virtual void showWinEffect(int kind);
    virtual void showWindEffect();
    virtual void hideWindEffect();
    // Every effect's last step: forgets a scrolling node and removes it with cleanup.
    virtual void callBackToRemoveAnySender(stage::Node* node);

    // Moves the effects that ride with the road by the map's scroll of this frame.
    void update(float dt) override;

    // For the tests and the benchmark.
    ParticlePool* getParticlePool(int index) const;
    stage::ParticleSystem* getWind() const { return wind.get(); }
    stage::Layer* getLowerEffectLayer() const { return lowerEffectLayer; }
    stage::Layer* getUpperEffectLayer() const { return upperEffectLayer; }
    std::size_t getScrollingEffectCount() const;

    KXEffectLayer() = default;

private:
    static constexpr int kPoolCount = 16;

    ParticlePool* particlePools[kPoolCount] = {};
    stage::Layer* lowerEffectLayer = nullptr;
    stage::Layer* upperEffectLayer = nullptr;
    stage::RefList<stage::Node>* scrollingEffects = nullptr;
    // Held here as well as by the control layer, so the wind lives as long as this layer.
    stage::RefPtr<stage::ParticleSystem> wind;
    bool dataReady = false;

    static stage::ParticleSystem* makePooledParticle(const char* file);
    stage::Sprite* makeBombSprite(const BombSpriteLook& look, const stage::Vec2& pos);
    stage::FiniteTimeAction* bombSpriteMotion(const BombSpriteLook& look, float delay);
    void playBeam(const BombSpriteLook& look, const stage::Vec2& from, const stage::Vec2& to, float delay);
    void addBombSprite(stage::Sprite* sprite, const BombSpriteLook& look, stage::FiniteTimeAction* motion);
    stage::Node* makeFloatingLabel(const FloatingLabelLook& look, const char* text);
    stage::FiniteTimeAction* floatingLabelMotion(const FloatingLabelLook& look);
    // The sequence of the steps given (null steps skipped), ending in the removal.
    stage::FiniteTimeAction* thenRemove(std::vector<stage::FiniteTimeAction*> steps);
};
