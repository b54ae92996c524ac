/*
 * Shows a standing boss figure on a cover layer and, after StandInPlay's purifySeconds, ends
 * itself through useUpCrystals. The wait starts only when the enter transition has finished. A
 * layer of the run's type then asks the mediator's HUD for the relive offer and reports to the
 * daily tasks before it closes, while one of the lobby's type just closes.
 */
#include "hud/KXClearEarth.h"

#include "actors/KXNpc.h"
#include "app/Singleton.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXGameHud.h"
#include "hud/StandInPlay.h"
#include "stage/actions/Actions.h"
#include "world/KXGameMediator.h"

namespace {

constexpr stage::Vec2 kFigurePosition = {675, 252};

}  // namespace

KXClearEarth* KXClearEarth::create() {
    return stage::createObject<KXClearEarth>();
}

bool KXClearEarth::init() {
    if (!ZQCoverLayer::init()) return false;
    initFigure();
    return true;
}

void KXClearEarth::initFigure() {
    // A missing placeholder frame is logged by the enemy's creation; the game goes on without its figure.
    KXNpc* figure = KXNpc::createNpc(NPC_BOSS1_KING);
    if (figure == nullptr) return;
    figure->setPosition(kFigurePosition);
    addChild(figure);
    // A figure only: it neither fights, falls nor moves.
    figure->unscheduleAllTimers();
    figure->stopAllActions();
    figure->playAnimateByName("stand");
}

void KXClearEarth::onEnterTransitionDidFinish() {
    ZQCoverLayer::onEnterTransitionDidFinish();
    const float seconds = StandInPlay::get().purifySeconds;
    if (seconds < 0) return;
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create([this] { useUpCrystals(); })));
}

void KXClearEarth::useUpCrystals() {
    // The delayed action and a direct call can both arrive here; the flag lets only the first one
    // show the offer, count the task step and close.
    if (crystalsUsedUp) return;
    crystalsUsedUp = true;
    if (Type == kRunType) {
        if (KXGameHud* hud = KXGameMediator::sharedMediator()->getGameHudLayer()) hud->showReliveBt();
        Singleton<ZQTaskSystem>::getInstance()->checkTask(TASK_CLEAR_EARTH, 1);
    }
    closeSelfCallBack();
}
