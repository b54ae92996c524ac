// The game's service list: one reset makes every game service afresh at its
// next use, after the running scene has left, and with the engine's services.

#include "app/GameServices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneManager.h"
#include "app/KXStaticData.h"
#include "app/Singleton.h"
#include "app/ZQJniHelper.h"
#include "app/ZQTaskSystem.h"
#include "app/ZQTips.h"
#include "stage/core/Scene.h"
#include "stage/media/ImageLoader.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/services/EngineServices.h"
#include "support/GameFixtures.h"
#include "world/KXGameMediator.h"

namespace {

using stage::LazySingleton;

class GameServicesTest : public apptest::HeadlessGame {
protected:
    // Every service has to exist before a reset, since a peek at one never made gives null anyway
    // and would prove nothing. The game type and the picture flag are moved off their defaults.
    static void makeEveryService() {
        KXSceneManager::sharedSceneManager();
        KXGameMediator::sharedMediator()->setGameType(GAME_BLACK_HOLE);
        ZQTips::sharedZQTips();
        Singleton<ZQTaskSystem>::getInstance();
        KXGameSound::sharedEngine();
        KXGameSave::sharedGameSave();
        KXStaticData::sharedStaticData();
        Singleton<AnimatePacker3>::getInstance();
        Singleton<ZQJniHelper>::getInstance();
        ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
    }
};

TEST_F(GameServicesTest, OneResetDropsEveryGameServiceAndTheEnginesWithThem) {
    makeEveryService();
    // A stored value shows whether the reset reaches the engine's services too: the store must be
    // empty afterwards.
    stage::KeyValueStore::get().setString("kxvirizar7", "MQ==");

    GameServices::reset();

    // A peek looks without creating, whereas the usual getters would make the service again. These
    // checks therefore come before the getters at the end of the test.
    EXPECT_EQ(LazySingleton<KXSceneManager>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<KXGameMediator>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<ZQTips>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<ZQTaskSystem>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<KXGameSound>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<KXGameSave>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<KXStaticData>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<AnimatePacker3>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<ZQJniHelper>::peek(), nullptr);
    EXPECT_EQ(LazySingleton<ImageEncrypGlobal>::peek(), nullptr);
    // A hook left in the loader could outlive the service behind it.
    EXPECT_FALSE(stage::ImageLoader::hasPreDecodeHook());
    EXPECT_EQ(stage::KeyValueStore::get().size(), 0u);
    // Made afresh at the next use, as at a new start.
    EXPECT_EQ(KXGameMediator::sharedMediator()->getGameType(), GAME_NORMAL);
    // The fresh manager has no current scene.
    EXPECT_EQ(KXSceneManager::sharedSceneManager()->getCurrentSceneId(), kNoSceneId);
}

// The running scene's leave handlers still reach the sound and the save; had
// those gone first, the handlers would make them again and leave them dirty.
TEST_F(GameServicesTest, TheRunningSceneLeavesWhileTheGameServicesItUsesStillExist) {
    class Leaving : public stage::Scene {
    public:
        void onExit() override {
            stage::Scene::onExit();
            // The flags record what exists at the moment of leaving; they are read after the
            // reset, when both services are gone.
            soundWasThere = LazySingleton<KXGameSound>::peek() != nullptr;
            saveWasThere = LazySingleton<KXGameSave>::peek() != nullptr;
            // Writing while leaving is the hard case: the value must neither bring a new save
            // object to life nor remain in the store.
            KXGameSave::sharedGameSave()->updateValue(SAVE_GOLD, 5, true);
        }
        bool soundWasThere = false;
        bool saveWasThere = false;
    };
    // The reference keeps the scene alive through the reset, so its flags can still be read
    // afterwards.
    stage::RefPtr<Leaving> scene(stage::createObject<Leaving>());
    // Both services are made before the scene runs, so a null peek in onExit can only mean that
    // they were dropped too early.
    KXGameSound::sharedEngine();
    KXGameSave::sharedGameSave();
    runScene(scene.get());

    GameServices::reset();

    EXPECT_TRUE(scene->soundWasThere);
    EXPECT_TRUE(scene->saveWasThere);
    EXPECT_EQ(LazySingleton<KXGameSave>::peek(), nullptr);
    EXPECT_EQ(stage::KeyValueStore::get().size(), 0u) << "the store went after the save";
}

TEST_F(GameServicesTest, TheListNamesEachServiceOnceAndNoneTheEngineHasToo) {
    // A name listed twice enters the set once but is counted twice, so the sizes agree only when
    // the names are distinct across all three lists.
    std::set<std::string> names;
    std::size_t entries = 0;
    for (auto list :
         {GameServices::list(), stage::EngineServices::frame(), stage::EngineServices::resources()})
        for (const stage::Service& service : list) {
            names.insert(service.name);
            ++entries;
        }
    EXPECT_EQ(names.size(), entries);
}

}  // namespace
