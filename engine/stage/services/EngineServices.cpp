#include "stage/services/EngineServices.h"

#include "stage/audio/AudioEngine.h"
#include "stage/base/GameThreadQueue.h"
#include "stage/base/HostChannel.h"
#include "stage/core/Director.h"
#include "stage/java/JavaResultChannel.h"
#include "stage/java/JniBridge.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/BitmapFont.h"
#include "stage/media/ImageLoader.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/GameRandom.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "stage/ui/NotificationCenter.h"

namespace stage {
namespace {

constexpr Service kFrame[] = {
    // The running and the next scene leave; timers, actions, touches and the
    // autorelease pool go with them.
    {"director", &Director::reset},
    // Joins the loader thread, so nothing is posted after the queue below is
    // emptied; pending requests are dropped and their targets released.
    {"armature data", &ArmatureDataManager::reset},
    // What other threads posted for frames that will not come.
    {"game-thread queue", [] { GameThreadQueue::get().clear(); }},
    // Answers from the Java side go nowhere until the game sets its handler again.
    {"java answers", [] { JavaResultChannel::setHandler(nullptr); }},
};

constexpr Service kResources[] = {
    // Observers are nodes and game objects, gone by now.
    {"notifications", &NotificationCenter::reset},
    // Animations hold sprite frames, frames hold textures.
    {"animations", &AnimationCache::reset},
    {"sprite frames", &SpriteFrameCache::reset},
    {"textures", &TextureCache::reset},
    {"image decoding hook", [] { ImageLoader::setPreDecodeHook(nullptr); }},
    {"bitmap fonts", &BitmapFont::purgeCache},
    {"audio", &AudioEngine::reset},
    // Listeners the host set; the Java objects themselves stay, as Java threads may still call in.
    {"host channel", [] { HostChannel::get().onSceneSwitched = nullptr; }},
    {"java bridge", &JniBridge::reset},
    // The platform, which everything above reads: random draws, the clock, the
    // store, and last the files every cache loads from.
    {"random", &GameRandom::reset},
    {"clock", &GameClock::reset},
    {"store", &KeyValueStore::reset},
    {"files", &FileUtils::reset},
};

}  // namespace

std::span<const Service> EngineServices::frame() {
    return kFrame;
}

std::span<const Service> EngineServices::resources() {
    return kResources;
}

void EngineServices::reset(std::span<const Service> game) {
    resetInOrder(kFrame);
    resetInOrder(game);
    resetInOrder(kResources);
}

}  // namespace stage
