// KXControlLayer, second half: the 12 s super mode after a beaten boss with its
// tap power bar, the check that follows the hero's death, the relive, and the
// hand-off to the result screen.

#include "actors/KXActor.h"
#include "app/KXGameSave.h"
#include "hud/KXGameHud.h"
#include "hud/KXMiniMap.h"
#include "stage/actions/Actions.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

constexpr float kSuperModeSeconds = 12.0f;
// The flight outlasts super mode by 2 s, so the hero lands on the road that follows.
constexpr float kFlightBeyondSuperMode = 2.0f;
constexpr int kFillHp = 99999;
constexpr float kTransformButtonLift = 50;
constexpr float kTransformButtonSeconds = 0.3f;
constexpr float kEmptyBar = -100;
constexpr float kFullBar = 100;
// Every box of the power bar opened: taps do nothing more.
constexpr int kLastGiftRank = 3;
// From this purify rank on the planet is clean and a death goes straight to the relive offer.
constexpr int kCleanPlanetRank = 7;
constexpr int kReliveBanner = 1;
constexpr float kGameOverDelaySeconds = 0.4f;

}  // namespace

// --- super mode -----------------------------------------------------------------------------------

void KXControlLayer::showSuperMode() {
    if (IsInSuperMode) return;
    moveTransformButton(kTransformButtonLift);
    if (MiniMap != nullptr) {
        MiniMap->updatePowerBar(kEmptyBar);
        MiniMap->showBox();
    }
    schedule(&KXControlLayer::updateForSuperMode);
    superModeSeconds = kSuperModeSeconds;
    if (Actor != nullptr) {
        Actor->updateHp(kFillHp);
        Actor->fly(superModeSeconds + kFlightBeyondSuperMode, true);
    }
    if (MapLayer != nullptr) MapLayer->showGoldArea();
    IsInSuperMode = true;
    if (GameHud != nullptr) {
        GameHud->changeControls();
        GameHud->resetTouchCount(0);
    }
}

void KXControlLayer::updateForSuperMode(float dt) {
    superModeSeconds -= dt;
    if (superModeSeconds > 0) {
        if (GameHud != nullptr) GameHud->updateTimeRemain(static_cast<int>(superModeSeconds));
        return;
    }
    moveTransformButton(-kTransformButtonLift);
    unschedule(&KXControlLayer::updateForSuperMode);
    IsInSuperMode = false;
    if (MapLayer != nullptr) {
        MapLayer->hideSuperModeBoss();
        MapLayer->extraSpeedCallBack();
    }
    if (MiniMap != nullptr) {
        MiniMap->updatePowerBar(kEmptyBar);
        MiniMap->hideBox();
    }
    if (GameHud != nullptr) GameHud->changeControls();
}

void KXControlLayer::moveTransformButton(float dy) {
    if (GameHud == nullptr || GameHud->getTransformButton() == nullptr) return;
    GameHud->getTransformButton()->runAction(
        stage::MoveBy::create(kTransformButtonSeconds, stage::Vec2(0, dy)));
}

void KXControlLayer::updateTapBarPercent(float amount) {
    if (MiniMap == nullptr || MiniMap->getGiftRank() >= kLastGiftRank) return;
    MiniMap->updatePowerBar(amount);
    if (MiniMap->getPercentOfPowerBar() >= kFullBar) MiniMap->openBox();
}

// --- death, relive and the end of the run -----------------------------------------------------------

// On the first frame of each death; both offers freeze the run.
void KXControlLayer::checkDeath() {
    if (deathHandled) return;
    deathHandled = true;
    if (GameHud == nullptr) return;
    if (KXGameSave::sharedGameSave()->getDataById(SAVE_CLEAR_EARTH_RANK, false) >= kCleanPlanetRank)
        GameHud->showReliveBt();
    else
        GameHud->showClearEarth(killCount);
}

void KXControlLayer::reliveGame() {
    deathHandled = false;
    resetTimeRemain();
    if (Actor != nullptr) Actor->relive();
    if (KXEffectLayer* effects = KXGameMediator::sharedMediator()->getEffectLayer())
        effects->showWinEffect(kReliveBanner);
}

void KXControlLayer::showGameOver() {
    // The per-frame update and, when it runs, the super-mode count-down.
    unscheduleAllTimers();
    if (MapLayer != nullptr) MapLayer->setIsMapStop(true);
    runAction(stage::Sequence::create(stage::DelayTime::create(kGameOverDelaySeconds),
                                      stage::CallFunc::create([this] { showGameOverCallBack(); })));
}

void KXControlLayer::showGameOverCallBack() {
    // The only place a run stores the hero's experience.
    if (Actor != nullptr) KXGameSave::sharedGameSave()->updateValue(SAVE_EXP, Actor->getExp(), true);
    pauseGameAll(true);
    if (GameHud != nullptr) GameHud->showGameOverMsg(killCount, distance);
}
