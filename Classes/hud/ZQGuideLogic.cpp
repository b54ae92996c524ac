/*
 * Runs the tutorial once. When the enter transition is over it puts a guide overlay on its own
 * parent, registers it with the mediator and waits guideSeconds; showGuideOver then saves the
 * guide as done, clears the registry entries, has the control layer begin the run, and removes the
 * overlay and itself.
 */
#include "hud/ZQGuideLogic.h"

#include "app/KXGameSave.h"
#include "hud/StandInPlay.h"
#include "hud/ZQGuideLayer.h"
#include "stage/actions/Actions.h"
#include "world/KXControlLayer.h"
#include "world/KXGameMediator.h"

namespace {

constexpr int kOverlayZ = 90000;

}  // namespace

ZQGuideLogic* ZQGuideLogic::create() {
    return stage::createObject<ZQGuideLogic>();
}

void ZQGuideLogic::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    if (started) return;
    started = true;
    initGuideLayer();
}

void ZQGuideLogic::initGuideLayer() {
    GuideOver = false;
    overlay = ZQGuideLayer::create();
    if (overlay != nullptr && getParent() != nullptr) {
        overlay->setGuideIndex(kRunGuideIndex);
        // The overlay is a sibling, not a child, so removing the script does not take it along;
        // showGuideOver removes it explicitly.
        getParent()->addChild(overlay, kOverlayZ);
        KXGameMediator::sharedMediator()->setGuideLayer(overlay);
    }
    const float seconds = StandInPlay::get().guideSeconds;
    if (seconds < 0) return;
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create([this] { showGuideOver(); })));
}

void ZQGuideLogic::showGuideOver() {
    if (over) return;
    over = true;
    KXGameSave::sharedGameSave()->updateValue(SAVE_GAME_GUIDE, 1, true);

    KXGameMediator* registry = KXGameMediator::sharedMediator();
    if (registry->getGuideLogic() == this) registry->setGuideLogic(nullptr);
    if (registry->getGuideLayer() == overlay) registry->setGuideLayer(nullptr);
    // The guide-layer entry has to be cleared before this, because the start banner waits while it
    // is set.
    if (KXControlLayer* control = registry->getControlLayer()) {
        control->resetTimeRemain();
        control->showGameBegin();
    }
    if (overlay != nullptr) overlay->removeFromParent(true);
    overlay = nullptr;
    // Last: this may release the script.
    removeFromParent(true);
}
