#pragma once
// The layer that runs one game: it builds the run's layers under itself (effect
// layer, map, hero, pet, tap power bar, combo counter), keeps the clock, the
// distance, the kills and the score, shows the ready/go banner, pushes the run's
// figures to the HUD every frame and freezes or unfreezes everything under it.
// Its second half (super mode, the death check, relive and the end of the run)
// lives in KXControlLayerEnd.cpp.

#include "stage/core/Layer.h"

class KXActor;
class ZQPet;
class KXMapLayer;
class KXMiniMap;
class KXGameHud;
class ZQComboLayer;

class KXControlLayer : public stage::Layer {
public:
    static constexpr float kRunSeconds = 110.0f;
    // The effect layer's tag among this layer's children.
    static constexpr int kEffectLayerTag = 100;

    static KXControlLayer* create();
    bool init() override;
    void onEnter() override;
    // Builds the run, once, when the game scene adds the layer.
    void onEnterTransitionDidFinish() override;
    // Records the run's distance task when the run scene is left.
    void onExit() override;
    // Every frame while the run is not frozen.
    void update(float dt) override;

    void initValues();
    // The distance goal of the next boss: (bossLevel + 1) × 1600.
    void updateAimMiles(int bossLevel);
    // Arms the start: 0.8 s after the unfreeze, goToRealGame.
    void initGuideLayer();
    // The start banner, unless the tutorial overlay is up (the tutorial starts it itself).
    void goToRealGame();
    // The ready/go banner, once per run.
    void showGameBegin();
    void showReady();
    void showGo();
    void showGameBeginCallBack();
    void removeSelfCallBack(stage::Node* node);
    // The run clock.
    void updateTimeRemain(float dt);
    void resetTimeRemain();
    // Kills += n, never below 0.
    void updateForKillCount(int n);
    // Freezes (true) or unfreezes the run: on/off, not counted.
    void pauseGameAll(bool freeze);
    // Puts the hero at the start of the run.
    void menu_Actor1(stage::Ref* sender);

    // Super mode and the end of the run.
    void showSuperMode();
    void updateForSuperMode(float dt);
    // A tap in super mode fills the power bar; a full bar opens the next box.
    void updateTapBarPercent(float amount);
    void showGameOver();
    void showGameOverCallBack();
    void reliveGame();

    virtual bool getIsInSuperMode() const { return IsInSuperMode; }
    virtual void setIsInSuperMode(bool on) { IsInSuperMode = on; }
    virtual KXActor* getActor() const { return Actor; }
    virtual void setActor(KXActor* actor) { Actor = actor; }
    virtual ZQPet* getPet() const { return Pet; }
    virtual void setPet(ZQPet* pet) { Pet = pet; }
    virtual KXMapLayer* getMapLayer() const { return MapLayer; }
    virtual void setMapLayer(KXMapLayer* layer) { MapLayer = layer; }
    virtual KXMiniMap* getMiniMap() const { return MiniMap; }
    virtual void setMiniMap(KXMiniMap* bar) { MiniMap = bar; }
    virtual KXGameHud* getGameHud() const { return GameHud; }
    virtual void setGameHud(KXGameHud* hud) { GameHud = hud; }
    virtual float getTimeRemain() const { return TimeRemain; }
    virtual void setTimeRemain(float seconds) { TimeRemain = seconds; }
    virtual ZQComboLayer* getComboLayer() const { return ComboLayer; }
    virtual void setComboLayer(ZQComboLayer* layer) { ComboLayer = layer; }
    virtual bool getGuideOver() const { return GuideOver; }
    virtual void setGuideOver(bool over) { GuideOver = over; }

    // While the run is built: the saved fighting pet (none for a value outside the three kinds).
    void addFightingPet();

    // Read by the tests and the run's readers; enemies and road objects add to the score.
    int getKillCount() const { return killCount; }
    int getDistance() const { return distance; }
    int getDistanceGoal() const { return distanceGoal; }
    bool isFrozen() const { return frozen; }
    float getSuperModeSeconds() const { return superModeSeconds; }
    bool isDeathHandled() const { return deathHandled; }
    int score = 0;

    KXControlLayer() = default;

private:
    void buildRun();
    void pushToHud();
    void checkDeath();
    void moveTransformButton(float dy);

    int killCount = 0;
    int distance = 0;
    int distanceGoal = 0;
    bool frozen = false;
    float superModeSeconds = 0;
    bool deathHandled = false;
    bool IsInSuperMode = false;
    KXActor* Actor = nullptr;
    ZQPet* Pet = nullptr;
    KXMapLayer* MapLayer = nullptr;
    KXMiniMap* MiniMap = nullptr;
    KXGameHud* GameHud = nullptr;
    float TimeRemain = 0;
    ZQComboLayer* ComboLayer = nullptr;
    bool GuideOver = false;
    bool bannerShown = false;
    bool built = false;
};
