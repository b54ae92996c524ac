// The engine's service list: one reset puts every engine service back as a
// fresh process has it, the running scene first, the files last.

#include "stage/services/EngineServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/media/PictureFixtures.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/GameThreadQueue.h"
#include "stage/base/HostChannel.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/java/JavaResultChannel.h"
#include "stage/java/JniBridge.h"
#include "stage/media/Animation.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/ImageLoader.h"
#include "stage/media/SpriteFrame.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/GameRandom.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "stage/ui/NotificationCenter.h"
#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

// Serves only as the target of the notification case; the callback registered there does the
// counting.
struct Observer : Ref {
    bool init() { return true; }
};

class EngineServicesTest : public testing::FreshServices {
protected:
    testing::LogCapture log;
};

// Each service made dirty as a test (or a run) leaves it, and how to tell it is fresh again.
TEST_F(EngineServicesTest, OneResetLeavesEveryServiceAsAFreshProcessHasIt) {
    // Held here across the reset, so the observer itself stays alive and a silent notification
    // center means that the registration is gone.
    RefPtr<Observer> observer(createObject<Observer>());
    // These counters find callbacks that survive the reset. Each check triggers its service again
    // and expects the count to be still zero, so nothing may fire them between the dirtying and
    // the check.
    int observed = 0;
    int answers = 0;
    int javaCalls = 0;
    int sceneReports = 0;
    // The dirty part runs before the reset and the fresh part after it; the name only labels a
    // failure.
    struct Case {
        const char* service;
        std::function<void()> dirty;
        std::function<bool()> fresh;
    };
    const Case cases[] = {
        {"director",
         [] {
             // The scene is handed over and then one step of zero length is run, so the director
             // has been in use when the reset comes.
             Director::get().runWithScene(Scene::create());
             Director::get().step(0);
         },
         [] {
             return Director::get().getRunningScene() == nullptr && Director::get().getTotalFrames() == 0;
         }},
        {"armature data",
         [] {
             ArmatureDataManager::get().addArmatureFileInfoAsync("armature/none.ExportJson", nullptr,
                                                                 nullptr);
         },
         [] { return ArmatureDataManager::get().getRequestCount() == 0; }},
        {"game-thread queue", [] { GameThreadQueue::get().post([] {}); },
         [] { return GameThreadQueue::get().empty(); }},
        {"java answers", [&] { JavaResultChannel::setHandler([&](int) { ++answers; }); },
         [&] {
             // An answer may wait in the game-thread queue, so the queue is drained before
             // counting. Without that, zero could also mean that the answer had not arrived yet.
             JavaResultChannel::deliver(1);
             GameThreadQueue::get().drain();
             return answers == 0;
         }},
        {"notifications",
         [&] {
             NotificationCenter::get().addObserver(
                 observer.get(), [&](Ref*) { ++observed; }, "VANTU");
         },
         [&] {
             // Posting under the same name would reach the old callback if it were still
             // registered.
             NotificationCenter::get().postNotification("VANTU");
             return observed == 0;
         }},
        {"animations",
         [] { AnimationCache::get().addAnimation(Animation::createWithSpriteFrames({}, 0.1f), "spin"); },
         [] { return AnimationCache::get().animationByName("spin") == nullptr; }},
        {"sprite frames",
         [] {
             // The frame needs a texture and the texture needs a file, so this case also leaves
             // something in two other services. One reset has to clear all three.
             FileUtils::get().addVirtualFile("a.png", testing::patternPng(2, 2));
             Texture2D* texture = TextureCache::get().addImage("a.png");
             SpriteFrameCache::get().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2)), "a");
         },
         [] { return SpriteFrameCache::get().spriteFrameByName("a") == nullptr; }},
        {"textures",
         [] {
             FileUtils::get().addVirtualFile("b.png", testing::patternPng(2, 2));
             TextureCache::get().addImage("b.png");
         },
         [] { return TextureCache::get().getTextureCount() == 0; }},
        {"image decoding hook", [] { ImageLoader::setPreDecodeHook([](std::vector<std::uint8_t>&) {}); },
         [] { return !ImageLoader::hasPreDecodeHook(); }},
        {"audio",
         [] {
             FileUtils::get().addVirtualFile("sound/menu.ogg", "clip");
             AudioEngine::get().playBackgroundMusic("sound/menu.ogg", true);
         },
         [] { return AudioEngine::get().getLog().empty(); }},
        {"host channel", [&] { HostChannel::get().onSceneSwitched = [&](int) { ++sceneReports; }; },
         [&] {
             // Sends a report after the reset; a callback left in the channel would raise the
             // count.
             HostChannel::get().sceneSwitched(3);
             return sceneReports == 0;
         }},
        {"java bridge",
         [&] {
             // The fake captures a counter of this test by reference, so a bridge that kept it
             // would call into a dead stack frame in later tests.
             JniBridge::get().setFakeJava([&](const JavaCall&) {
                 ++javaCalls;
                 return true;
             });
         },
         [&] {
             JniBridge::get().callStaticVoidMethod("com/zq/common/ZQJniHelper", "showTips",
                                                   JniBridge::kStringSignature, "hello");
             return javaCalls == 0;
         }},
        {"random", [] { GameRandom::get().seed(42); }, [] { return GameRandom::get().state() == 0; }},
        {"clock", [] { GameClock::get().setFixed(1000); }, [] { return !GameClock::get().isFixed(); }},
        {"store", [] { KeyValueStore::get().setString("kxvirizar7", "MQ=="); },
         [] { return KeyValueStore::get().size() == 0; }},
        {"files", [] { FileUtils::get().addVirtualFile("left.txt", "over"); },
         [] { return !FileUtils::get().isFileExist("left.txt"); }},
    };
    // All services are made dirty before the single reset and checked only after it. Resetting
    // case by case would miss a service that is dirtied again while another one is being cleared.
    for (const Case& c : cases)
        c.dirty();
    EngineServices::reset();
    for (const Case& c : cases)
        EXPECT_TRUE(c.fresh()) << c.service;
}

// Every service of both layers is in exactly one entry: a name twice would be a
// service reset twice, or two services under one name.
TEST_F(EngineServicesTest, TheListsNameEachServiceOnce) {
    // A set of strings compares the names by content and drops repeats, so it is smaller than the
    // number of entries as soon as one name occurs twice.
    std::set<std::string> names;
    std::size_t entries = 0;
    // Both layers are counted together, so a name shared between the two lists is found as well as
    // one repeated within a list.
    for (auto layer : {EngineServices::frame(), EngineServices::resources()}) {
        for (const Service& service : layer) {
            names.insert(service.name);
            ++entries;
        }
    }
    EXPECT_EQ(names.size(), entries);
    // The order matters as much as the content: the scene may use the other services while it
    // leaves, so the director stands first in its layer and the files stand last in theirs.
    EXPECT_STREQ(EngineServices::frame().front().name, "director");
    EXPECT_STREQ(EngineServices::resources().back().name, "files");
}

// The running scene leaves while the files, the store and the caches it may use
// on its way out are still there.
TEST_F(EngineServicesTest, TheRunningSceneLeavesBeforeAnyOtherServiceGoes) {
    class Leaving : public Scene {
    public:
        void onExit() override {
            // The base handler runs first, so the probes below look at the services at the end of
            // the scene's own leaving.
            Scene::onExit();
            sawFile = FileUtils::get().isFileExist("level.txt");
            sawStore = KeyValueStore::get().getString("kxvirizar7") == "MQ==";
        }
        // The results start as false, so a scene whose exit handler is not called at all fails the
        // test too.
        bool sawFile = false;
        bool sawStore = false;
    };
    // This reference keeps the scene alive after the director lets it go; the flags are read only
    // after the reset.
    RefPtr<Leaving> scene(createObject<Leaving>());
    FileUtils::get().addVirtualFile("level.txt", "1");
    KeyValueStore::get().setString("kxvirizar7", "MQ==");
    Director::get().runWithScene(scene.get());
    // One step of zero length is run so that the scene is in place before the reset takes it out.
    Director::get().step(0);

    EngineServices::reset();
    EXPECT_TRUE(scene->sawFile);
    EXPECT_TRUE(scene->sawStore);
    // Shows that the reset did go on to the files once the scene had left, so the two flags do not
    // merely reflect a reset that skipped them.
    EXPECT_FALSE(FileUtils::get().isFileExist("level.txt"));
}

}  // namespace
}  // namespace stage
