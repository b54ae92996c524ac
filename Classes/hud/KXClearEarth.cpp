#include "hud/KXClearEarth.h"

#include "app/Singleton.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXGameHud.h"
#include "hud/StandInPlay.h"
#include "stage/actions/Actions.h"
#include "world/KXGameMediator.h"

KXClearEarth* KXClearEarth::create() {
    return stage::createObject<KXClearEarth>();
}

void KXClearEarth::onEnterTransitionDidFinish() {
    ZQCoverLayer::onEnterTransitionDidFinish();
    const float seconds = StandInPlay::get().purifySeconds;
    if (seconds < 0) return;
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create([this] { useUpCrystals(); })));
}

void KXClearEarth::useUpCrystals() {
    if (crystalsUsedUp) return;
    crystalsUsedUp = true;
    if (Type == kRunType) {
        if (KXGameHud* hud = KXGameMediator::sharedMediator()->getGameHudLayer()) hud->showReliveBt();
        Singleton<ZQTaskSystem>::getInstance()->checkTask(TASK_CLEAR_EARTH, 1);
    }
    closeSelfCallBack();
}
