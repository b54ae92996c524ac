#pragma once
// A headless engine with the generated asset set, an in-memory store, a fixed
// clock and fresh game singletons, for tests that build the game's real scenes.

#include <ctime>
#include <vector>

#include "app/KXGameSave.h"
#include "app/KXSceneFactory.h"
#include "app/KXSceneManager.h"
#include "stage/base/HostChannel.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/KeyValueStore.h"
#include "support/GameFixtures.h"
#include "support/LocalTime.h"

namespace appscenes {

// 2024-03-05 12:34:56 local time (day of the year 64, second of the day 45296).
inline std::time_t fixedNow() {
    return stage::testing::localTime(2024, 3, 5, 12, 34, 56);
}

class AppScenesFixture : public apptest::HeadlessGame {
protected:
    // After the reset, whose store is in memory already.
    void SetUp() override {
        HeadlessGame::SetUp();
        // As the application does at launch.
        KXSceneFactory::connectSceneManager();
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
        stage::GameClock::get().setFixed(fixedNow());
        stage::HostChannel::get().onSceneSwitched = [this](int id) { switchedTo.push_back(id); };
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
