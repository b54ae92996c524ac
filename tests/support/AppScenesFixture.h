#pragma once
// A headless engine with the generated asset set, an in-memory store, a fixed
// clock and fresh game singletons, for tests that build the game's real scenes.

#include <ctime>
#include <vector>

#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneManager.h"
#include "app/KXStaticData.h"
#include "app/Singleton.h"
#include "app/ZQTips.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/HostChannel.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/GameRandom.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "support/HeadlessEngine.h"
#include "world/KXGameMediator.h"

namespace appscenes {

// 2024-03-05 12:34:56 local time (day of the year 64, second of the day 45296).
inline std::time_t fixedNow() {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 12;
    local.tm_min = 34;
    local.tm_sec = 56;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class AppScenesFixture : public stage::testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        resetGame();
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
        stage::KeyValueStore::get().useMemory();
        stage::GameClock::get().setFixed(fixedNow());
        stage::HostChannel::get().onSceneSwitched = [this](int id) { switchedTo.push_back(id); };
    }

    void TearDown() override {
        // The running scene leaves first, while the singletons its handlers use still exist.
        HeadlessEngine::TearDown();
        resetGame();
        stage::HostChannel::get().onSceneSwitched = nullptr;
        stage::KeyValueStore::reset();
        stage::GameClock::reset();
        stage::FileUtils::reset();
    }

    static void resetGame() {
        KXSceneManager::purgeSharedSceneManager();
        KXGameMediator::purgeSharedMediator();
        ZQTips::purgeSharedZQTips();
        KXGameSound::resetForTests();
        KXGameSave::resetForTests();
        KXStaticData::purgeSharedStaticData();
        Singleton<AnimatePacker3>::resetForTests();
        ImageEncrypGlobal::resetForTests();
        stage::ArmatureDataManager::reset();
        stage::AnimationCache::reset();
        stage::SpriteFrameCache::reset();
        stage::TextureCache::reset();
        stage::AudioEngine::reset();
        stage::GameRandom::reset();
    }

    static KXSceneManager* scenes() { return KXSceneManager::sharedSceneManager(); }
    static int currentScene() { return scenes()->getCurrentSceneId(); }

    // Steps frames of 1/70 s until `seconds` of real time have passed.
    static void advance(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        stepFrames(frames);
    }

    // Steps frames until the switcher reaches the scene (at most `limitFrames`).
    static bool stepUntilScene(int id, int limitFrames = 70 * 60) {
        for (int i = 0; i < limitFrames && currentScene() != id; ++i)
            stepFrames(1);
        return currentScene() == id;
    }

    // Stored saved values, read past the cache.
    static int stored(int id) { return KXGameSave::sharedGameSave()->getDataById(id, true); }
    static void store(int id, int value) { saveDataByKeyValue(id, value, true); }

    // The scene ids reported to the host, in order.
    std::vector<int> switchedTo;
};

}  // namespace appscenes
