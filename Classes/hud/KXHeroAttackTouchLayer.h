#pragma once
// The jump and attack touch layer, behind the HUD: it gets a touch only when the
// HUD declines it. Until the run interface is built, this stand-in splits the
// screen: a press on the left half jumps, on the right half attacks; both held
// together dash (attackXX); an attack held for 0.2 s gathers power and one held
// longer than 1.5 s fires the charged attack (attackXXX) when released.

#include <map>

#include "stage/core/Layer.h"

class KXActor;
class KXGameHud;

class KXHeroAttackTouchLayer : public stage::Layer {
public:
    static KXHeroAttackTouchLayer* create();
    void onEnter() override;
    void onExit() override;

    virtual KXGameHud* getGameHud() const { return GameHud; }
    virtual void setGameHud(KXGameHud* hud) { GameHud = hud; }

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;

    KXHeroAttackTouchLayer() = default;

private:
    enum class Zone { Jump, Attack };

    // Null when no hero may act now (no run, paused, out of control, dizzy or frozen).
    KXActor* controllableHero() const;
    bool isHeld(Zone zone) const;
    void pressAttack(KXActor* hero);
    void releaseAttack(KXActor* hero);
    void startGatheringPower();

    KXGameHud* GameHud = nullptr;
    std::map<int, Zone> heldTouches;  // by touch id
};
