#pragma once
// Long runs of the whole run world as a player's device reaches it: the loading
// scene has loaded the animation packs and the enemies' and pets' armatures (on
// its loader thread) and written the first-run values, and the lobby is up; the
// run is then switched to as the lobby does (RunSceneFixture) and played by a
// seeded RunDriver.

#include <string>

#include "RunSceneFixture.h"
#include "app/SaveId.h"
#include "support/RunDriver.h"

namespace runworld {

class RunWorldFixture : public runscene::RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        passTheLoadingScene();
    }

    void TearDown() override {
        StandInPlay::reset();
        RunSceneFixture::TearDown();
    }

    // The loading scene ends in the lobby once its background armatures are read.
    void passTheLoadingScene() {
        scenes()->runSceneWithId(SCENE_LOADING, false);
        constexpr int kFrameLimit = 70 * 60;
        for (int frame = 0; frame < kFrameLimit && currentScene() != SCENE_START; ++frame)
            frames(1);
        ASSERT_EQ(currentScene(), SCENE_START) << "the loading scene did not end in the lobby";
        sinceStart = 0;
    }

    // The hero's saved level and his seven attributes.
    static void raiseSavedLevels(int level, int attributes) {
        save(SAVE_LEVEL, level);
        for (int id : {SAVE_ATTACK_NORMAL_LEVEL, SAVE_ATTACK_XX_LEVEL, SAVE_ATTACK_XXX_LEVEL, SAVE_HP_LEVEL,
                       SAVE_POWER_LEVEL, SAVE_SKILL1_LEVEL, SAVE_SKILL2_LEVEL})
            save(id, attributes);
    }

    // Frames until `seconds` of game clock have passed since the run started,
    // the driver playing before each.
    void playUntil(rundriver::RunDriver& driver, double seconds) {
        while (sinceStart < seconds) {
            driver.play(sinceStart);
            frames(1);
        }
    }

    // A line per boss kind beaten, for the test's output.
    static std::string bossesByType(const rundriver::RunTally& tally) {
        std::string text;
        for (const auto& [type, count] : tally.bossesBeaten)
            text += " type " + std::to_string(type) + ": " + std::to_string(count) + ";";
        return text.empty() ? " none" : text;
    }
};

}  // namespace runworld
