/*
 * Keeps a run's kills and miles and turns one choice, replay or lobby, into a call on the HUD or
 * the scene manager. Once the enter transition ends, a timed action asks StandInPlay for the
 * choice and carries it out through the menu methods. The chosen flag lets just the first choice
 * through.
 */
#include "screens/ZQGameCountLayer.h"

#include "app/KXSceneManager.h"
#include "hud/KXGameHud.h"
#include "hud/StandInPlay.h"
#include "stage/actions/Actions.h"

namespace {

constexpr float kChoiceSeconds = 3.0f;

}  // namespace

ZQGameCountLayer* ZQGameCountLayer::create(int kills, int miles) {
    return stage::createObject<ZQGameCountLayer>(kills, miles);
}

bool ZQGameCountLayer::init(int killCount, int shownMiles) {
    if (!ZQCoverLayer::init()) return false;
    kills = killCount;
    miles = shownMiles;
    return true;
}

void ZQGameCountLayer::onEnterTransitionDidFinish() {
    ZQCoverLayer::onEnterTransitionDidFinish();
    runAction(stage::Sequence::create(stage::DelayTime::create(kChoiceSeconds),
                                      stage::CallFunc::create([this] { chooseByItself(); })));
}

void ZQGameCountLayer::chooseByItself() {
    const StandInPlay& play = StandInPlay::get();
    // Without a resultChoice callback the lobby is taken. Stay leaves chosen false, so a later
    // menu call still works.
    const auto choice = play.resultChoice ? play.resultChoice() : StandInPlay::ResultChoice::BackToLobby;
    switch (choice) {
        case StandInPlay::ResultChoice::BackToLobby:
            menu_back(nullptr);
            break;
        case StandInPlay::ResultChoice::Replay:
            menu_replay(nullptr);
            break;
        case StandInPlay::ResultChoice::Stay:
            break;
    }
}

void ZQGameCountLayer::menu_replay(stage::Ref* /*sender*/) {
    replayGame();
}

void ZQGameCountLayer::replayGame() {
    // A second press while the run is being rebuilt changes nothing.
    if (chosen || MyGameHud == nullptr) return;
    // Set after the HUD check, so a press without a HUD does not use up the choice.
    chosen = true;
    MyGameHud->replayGame();
}

void ZQGameCountLayer::menu_back(stage::Ref* /*sender*/) {
    if (chosen) return;
    // Set before the call, because this object may be gone when it returns.
    chosen = true;
    // Tears the run down inside the call, this screen with it.
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_START, true);
}
