#pragma once
// The in-run HUD. Until the run interface is built, this stand-in keeps what the
// run world relies on: it records every push and call, freezes and unfreezes the
// run for its time-over banner, relive offer, purify game and result screen,
// credits the run's gold and stones, moves its transform button, turns taps in
// super mode into the tap power bar, and hands other taps to the jump and attack
// touch layer beneath it. It is not under the control layer, so it runs while
// the run is frozen.

#include "app/CallRecord.h"
#include "stage/core/Layer.h"

class KXControlLayer;
class KXHeroAttackTouchLayer;
class ZQGameCountLayer;

class KXGameHud : public stage::Layer {
public:
    static KXGameHud* create();
    bool init() override;
    // Touch handling on (one touch at a time), the run's task counters cleared.
    void onEnter() override;
    void onExit() override;

    virtual bool getIsPause() const { return IsPause; }
    virtual void setIsPause(bool pause) { IsPause = pause; }
    virtual KXControlLayer* getControlLayer() const { return ControlLayer; }
    virtual void setControlLayer(KXControlLayer* layer) { ControlLayer = layer; }
    // While set, every touch is taken and ignored.
    virtual bool getIsTouchLock() const { return IsTouchLock; }
    virtual void setIsTouchLock(bool lock) { IsTouchLock = lock; }

    // The control layer's pushes, every frame.
    void updateTimeRemain(int seconds);
    void updateDistance(int distance, int goal);
    void updatePlayerHp(float percent);
    void updateNpcHp(float percent);
    void updateChangeBodyPower(float percent);
    void updateKillCount(int value);
    // Calls of the hero, the map and the enemies.
    void updateChangeBodyPowerWithAdd(float amount);
    void updateExp(float percent);
    void updateLevelLabel(int level);
    void updateHeroHead(bool transformed);
    void updateRoadActorHead(int form);
    void normalBodyModeHud();
    void changeControls();
    void resetTouchCount(int n);
    // One-shot timer target: the speed offer after the start banner.
    void updateSpeedButton(float dt);
    void showBossBlood(int npcType, int level);
    void hideBossBlood();
    void updateRoadBossHead(int npcType);
    void showBossFight();
    void hideBossFight();

    // The end of a run.
    // Freezes the run and locks touches for the banner's 1.9 s, then unfreezes and kills the hero.
    void showTimeOver();
    void showTimeOverSound();
    void showTimeOverCallBack();
    // Freezes the run for the 3 s offer, then unfreezes it and relives or ends the run.
    void showReliveBt();
    // Stores the crystals (kills clamped to 1..25), freezes the run and opens the purify game.
    void showClearEarth(int kills);
    // Credits gold and stones and opens the result screen over the HUD.
    void showGameOverMsg(int kills, int miles);
    // A new run of the same game type, rebuilt although it is the current scene.
    void replayGame();
    void replayCallBack(stage::Ref* sender);

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;

    // The button that super mode lifts by 50 points.
    stage::Node* getTransformButton() const { return transformButton; }
    KXHeroAttackTouchLayer* getAttackTouchLayer() const { return attackTouchLayer; }
    // The result screen once opened, else null.
    ZQGameCountLayer* getCountLayer() const { return countLayer; }

    // Stand-in only: what the run asked of the HUD.
    const CallRecord& calls() const { return record; }

    KXGameHud() = default;

private:
    void reliveOfferOver();
    void endTouch();
    bool inSuperMode() const;
    void tapInSuperMode();

    bool IsPause = false;
    KXControlLayer* ControlLayer = nullptr;
    bool IsTouchLock = false;
    int superModeTouchCount = 0;
    stage::Node* transformButton = nullptr;              // a child
    KXHeroAttackTouchLayer* attackTouchLayer = nullptr;  // a child
    ZQGameCountLayer* countLayer = nullptr;              // a child once opened
    CallRecord record;
};
