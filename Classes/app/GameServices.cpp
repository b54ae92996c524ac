#include "app/GameServices.h"

#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneManager.h"
#include "app/KXStaticData.h"
#include "app/ZQJniHelper.h"
#include "app/ZQTaskSystem.h"
#include "app/ZQTips.h"
#include "hud/StandInPlay.h"
#include "stage/services/EngineServices.h"
#include "world/KXGameMediator.h"
#include "world/KXSharedJsonData.h"

namespace {

// From the top of the game down: a service stands before the services it uses,
// so nothing it might still reach while it goes is gone already.
constexpr stage::Service kGameServices[] = {
    // Switching scenes uses the sound, the save and every scene's services.
    stage::lazyService<KXSceneManager>("scene switcher"),
    // The run's registry points at layers, never owns them.
    stage::lazyService<KXGameMediator>("run registry"),
    // The run interface's stand-ins back on the plainest path of a player.
    {"stand-in play", &StandInPlay::reset},
    stage::lazyService<KXSharedJsonData>("coin glyphs"),
    stage::lazyService<ZQTips>("tips dialog"),
    // The tasks read the save and the texts and show tips through the Java helper.
    stage::lazyService<ZQTaskSystem>("tasks"),
    stage::lazyService<KXGameSound>("sound"),
    // Also forgets which damaged entries were reported.
    {"save", &KXGameSave::resetForTests},
    stage::lazyService<KXStaticData>("texts"),
    stage::lazyService<AnimatePacker3>("animation packs"),
    stage::lazyService<ZQJniHelper>("java helper"),
    // Also unhooks the engine's image loading.
    {"scrambled pictures", &ImageEncrypGlobal::resetForTests},
};

}  // namespace

std::span<const stage::Service> GameServices::list() {
    return kGameServices;
}

void GameServices::reset() {
    stage::EngineServices::reset(kGameServices);
}
