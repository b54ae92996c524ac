// The loading scene: its step loader, the wait for every background request,
// the first-run values it writes (first start only), the volumes it applies and
// the lobby it opens.

#include "app/LoadingScene.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/LabelTTF.h"
#include "stage/platform/GameRandom.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "support/AppScenesFixture.h"
#include "support/TempFolder.h"

namespace {

using appscenes::AppScenesFixture;
using stage::ArmatureDataManager;
using stage::AudioEngine;
using stage::KeyValueStore;

constexpr int kDayOfYear = 64;  // 5 March 2024
constexpr int kSecondOfDay = 12 * 3600 + 34 * 60 + 56;

struct FirstRunValue {
    int id;
    int value;
};

// Every entry of the first-run list in the order written, with the fixed clock
// of the fixture. The written-flag goes last, so a first start cut short leaves
// it unwritten.
const FirstRunValue kFirstRunValues[] = {
    {SAVE_HERO_INDEX, 0},
    {SAVE_FIGHT_PET, -1},
    {SAVE_PET1_ATTACK, 100},
    {SAVE_PET2_ATTACK, 150},
    {SAVE_PET3_ATTACK, 200},
    {SAVE_PET1_LEVEL, 1},
    {SAVE_PET2_LEVEL, 1},
    {SAVE_PET3_LEVEL, 1},
    {SAVE_FACTOR_TY_YQ, 0},
    {SAVE_FACTOR_TY_BS, 0},
    {SAVE_FACTOR_LYGQ, 0},
    {SAVE_FACTOR_HDCJZ, 0},
    {SAVE_FACTOR_BSZY, 0},
    {SAVE_FACTOR_HZ1, 0},
    {SAVE_FACTOR_HZ2, 0},
    {SAVE_FACTOR_HZ3, 0},
    {SAVE_GOLD, 1000},
    {SAVE_GL_STONE, 1},
    {SAVE_CLEAR_EARTH_SJ, 20},
    {SAVE_LEVEL, 1},
    {SAVE_EXP, 0},
    {SAVE_ATTACK_NORMAL_LEVEL, 1},
    {SAVE_HP_LEVEL, 1},
    {SAVE_ATTACK_XX_LEVEL, 1},
    {SAVE_ATTACK_XXX_LEVEL, 1},
    {SAVE_POWER_LEVEL, 1},
    {SAVE_SKILL1_LEVEL, 1},
    {SAVE_SKILL2_LEVEL, 1},
    {SAVE_CHANGE_BODY_ITEMS, 1},
    {SAVE_SKILL1_ITEMS, 1},
    {SAVE_SKILL2_ITEMS, 1},
    {SAVE_GIFT_ZC_TAKEN, 1},
    {SAVE_GIFT_51_TAKEN, 1},
    {SAVE_GIFT_AX_TAKEN, 1},
    {SAVE_GIFT_YQ_REMAIN, 99},
    {SAVE_GIFT_VF_REMAIN, 80},
    {SAVE_GIFT_JJ_REMAIN, 90},
    {SAVE_GIFT_51_DAY, kDayOfYear},
    {SAVE_GIFT_JJ_DAY, kDayOfYear},
    {SAVE_GIFT_ZC_TIME, 259200},
    {SAVE_HEART_DAY, kDayOfYear},
    {SAVE_HEART_SECOND, kSecondOfDay},
    {SAVE_ATTACK_NORMAL_UNLOCKED, 1},
    {SAVE_MUSIC_VOLUME, 100},
    {SAVE_EFFECT_VOLUME, 100},
    {SAVE_DEFAULTS_WRITTEN, 1},
};

bool inStore(int id) {
    return KeyValueStore::get().contains("kxvirizar" + std::to_string(id));
}

class LoadingSceneTest : public AppScenesFixture {
protected:
    static LoadingScene* runningLoadingLayer() {
        stage::Scene* scene = director().getRunningScene();
        if (scene == nullptr) return nullptr;
        for (stage::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<LoadingScene*>(child)) return layer;
        return nullptr;
    }

    // Opens the loading scene and steps until it has made its background requests.
    static void openUntilRequested() {
        scenes()->runSceneWithId(SCENE_LOADING, false);
        // 0.1 s, then one step a frame up to step 25.
        for (int frame = 0; frame < 200 && ArmatureDataManager::get().getRequestCount() < 16; ++frame)
            stepFrames(1);
    }

    // Opens the loading scene and lets it run to the lobby.
    static bool loadToLobby() {
        openUntilRequested();
        for (int frame = 0; frame < 600 && currentScene() != SCENE_START; ++frame) {
            ArmatureDataManager::get().waitForLoader();
            stepFrames(1);
        }
        return currentScene() == SCENE_START;
    }
};

TEST_F(LoadingSceneTest, BuildsTipRunnerAndLoadingLabel) {
    // The scene must still be loading when the tip changes: once the background reads
    // finish it would open the lobby and free the labels this test holds.
    ArmatureDataManager::get().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    stage::GameRandom::get().pushScripted(6);  // 6 mod 4 = 2: "tip3"
    scenes()->runSceneWithId(SCENE_LOADING, false);
    stepFrames(1, 0);
    LoadingScene* layer = runningLoadingLayer();
    ASSERT_NE(layer, nullptr);

    stage::LabelTTF* tip = nullptr;
    stage::LabelTTF* loading = nullptr;
    stage::Armature* boy = nullptr;
    for (stage::Node* child : layer->getChildren()) {
        if (auto* label = dynamic_cast<stage::LabelTTF*>(child))
            (label->getFontSize() == 25 ? tip : loading) = label;
        if (auto* armature = dynamic_cast<stage::Armature*>(child)) boy = armature;
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), "Fill the power bar, then transform!");
    EXPECT_EQ(tip->getPosition(), stage::Vec2(400, 50));
    EXPECT_EQ(tip->getColor(), (stage::Color3B{255, 255, 0}));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getString(), "Loading...");
    EXPECT_EQ(loading->getPosition(), stage::Vec2(710, 30));
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(boy->getArmatureName(), "boy_loading");
    EXPECT_FLOAT_EQ(boy->getScale(), 0.3f);
    EXPECT_EQ(boy->getAnimation()->getCurrentMovementID(), "run");

    // A new tip every 2.5 s of game clock.
    stage::GameRandom::get().pushScripted(0);
    advance(2.5f / 1.05f + 0.03f);
    EXPECT_EQ(tip->getString(), "Tap the left side to jump and the right side to attack.");
}

TEST_F(LoadingSceneTest, LoadsAPackEveryFiveFramesThenRequestsSixteenExports) {
    // One animation of each pack, in the order the packs are loaded.
    const char* const packAnimations[] = {"attack_bomb1", "fly_effect", "arrow_bullet", "earth_light",
                                          "coin_spin"};
    scenes()->runSceneWithId(SCENE_LOADING, false);
    std::vector<int> loadedAt(std::size(packAnimations), -1);
    int requestedAt = -1;
    for (int frame = 0; frame < 100; ++frame) {
        stepFrames(1);
        for (std::size_t k = 0; k < std::size(packAnimations); ++k)
            if (loadedAt[k] < 0 && stage::AnimationCache::get().animationByName(packAnimations[k]) != nullptr)
                loadedAt[k] = frame;
        if (requestedAt < 0 && ArmatureDataManager::get().getRequestCount() > 0) requestedAt = frame;
    }

    // The step loader starts 0.1 s of game clock after the scene (7 frames at 1.05).
    ASSERT_GE(loadedAt[0], 6);
    EXPECT_LE(loadedAt[0], 8);
    for (std::size_t k = 1; k < std::size(packAnimations); ++k)
        EXPECT_EQ(loadedAt[k], loadedAt[k - 1] + 5) << packAnimations[k];
    EXPECT_EQ(requestedAt, loadedAt[0] + 25);
    EXPECT_EQ(ArmatureDataManager::get().getRequestCount(), 16);
    ArmatureDataManager::get().waitForLoader();
    stepFrames(1);
    for (const char* name : {"boss1", "boss", "monster1", "monster2", "monster3", "pet1", "pet2", "cw1",
                             "cw2", "cw3", "zadan", "CJ", "monster4", "monster5"})
        EXPECT_TRUE(
            ArmatureDataManager::get().isArmatureFileLoaded(std::string("armature/") + name + ".ExportJson"))
            << name;
}

TEST_F(LoadingSceneTest, WaitsForEveryBackgroundRequestBeforeItEnds) {
    ArmatureDataManager::get().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    openUntilRequested();
    ASSERT_EQ(ArmatureDataManager::get().getRequestCount(), 16);
    ArmatureDataManager::get().waitForLoader();
    stepFrames(1);
    ASSERT_EQ(ArmatureDataManager::get().getHeldCompletionCount(), 16u);

    // No time-out: while anything is outstanding the scene stays and writes nothing.
    advance(10.0f);
    EXPECT_EQ(currentScene(), SCENE_LOADING);
    EXPECT_FALSE(inStore(SAVE_DEFAULTS_WRITTEN));
    EXPECT_FALSE(inStore(SAVE_GAME_OPEN));

    ArmatureDataManager::get().releaseHeldCompletions();
    stepFrames(1);
    EXPECT_FLOAT_EQ(ArmatureDataManager::get().getProgress(), 1.0f);
    // The end follows 0.1 s of game clock later.
    advance(0.05f);
    EXPECT_EQ(currentScene(), SCENE_LOADING);
    advance(0.08f);
    EXPECT_EQ(currentScene(), SCENE_START);
    EXPECT_EQ(stored(SAVE_DEFAULTS_WRITTEN), 1);
}

TEST_F(LoadingSceneTest, EndsOnceOnlyWhenProgressReachesOne) {
    ArmatureDataManager::get().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    scenes()->runSceneWithId(SCENE_LOADING, false);
    stepFrames(1, 0);
    LoadingScene* layer = runningLoadingLayer();
    ASSERT_NE(layer, nullptr);
    stage::RefPtr<LoadingScene> keep(layer);

    layer->dataLoaded(15.0f / 16);
    advance(1.0f);
    EXPECT_EQ(currentScene(), SCENE_LOADING);

    layer->dataLoaded(1.0f);
    layer->dataLoaded(1.0f);
    advance(0.5f);
    EXPECT_EQ(currentScene(), SCENE_START);
    EXPECT_EQ(switchedTo, (std::vector<int>{SCENE_LOADING, SCENE_START}));
}

TEST_F(LoadingSceneTest, FirstStartWritesTheFirstRunValues) {
    ASSERT_TRUE(loadToLobby());

    for (const FirstRunValue& entry : kFirstRunValues) {
        EXPECT_TRUE(inStore(entry.id)) << entry.id;
        EXPECT_EQ(stored(entry.id), entry.value) << entry.id;
    }
    EXPECT_EQ(stored(SAVE_GAME_OPEN), 1);
    EXPECT_FLOAT_EQ(AudioEngine::get().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::get().getEffectsVolume(), 1.0f);
    // Ids off the list keep their code defaults without being written.
    EXPECT_FALSE(inStore(SAVE_HEART));
    EXPECT_FALSE(inStore(SAVE_HEART_CLOCK));
    EXPECT_EQ(stored(SAVE_HEART), 3);
    EXPECT_EQ(stored(SAVE_HEART_CLOCK), 540);
    // First-run values, the opened flag: nothing else.
    EXPECT_EQ(KeyValueStore::get().size(), std::size(kFirstRunValues) + 1);
}

TEST_F(LoadingSceneTest, WithoutItsFilesItStillWritesTheValuesAndOpensTheLobby) {
    stage::FileUtils::get().setAssetRoot(::testing::TempDir() + "/no-assets-here");

    ASSERT_TRUE(loadToLobby());

    EXPECT_TRUE(logged("boy_loading"));
    EXPECT_EQ(stored(SAVE_DEFAULTS_WRITTEN), 1);
    EXPECT_EQ(stored(SAVE_GOLD), 1000);
}

TEST_F(LoadingSceneTest, LaterStartRewritesNothingAndUsesTheSavedVolumes) {
    store(SAVE_DEFAULTS_WRITTEN, 1);
    store(SAVE_GOLD, 5);
    store(SAVE_MUSIC_VOLUME, 35);
    store(SAVE_EFFECT_VOLUME, 0);

    ASSERT_TRUE(loadToLobby());

    EXPECT_EQ(stored(SAVE_GOLD), 5);
    EXPECT_FALSE(inStore(SAVE_HERO_INDEX));
    EXPECT_FALSE(inStore(SAVE_PET1_ATTACK));
    EXPECT_EQ(stored(SAVE_GAME_OPEN), 1);
    EXPECT_FLOAT_EQ(AudioEngine::get().getBackgroundMusicVolume(), 0.35f);
    EXPECT_FLOAT_EQ(AudioEngine::get().getEffectsVolume(), 0.0f);
}

// The first-run list is written only when the flag has no entry at all (a fresh
// install, or a first start cut short before its last write). An entry that is
// there but damaged means the list was written once: the progress stays, the flag
// is written back, and a damaged store file is set aside.
TEST_F(LoadingSceneTest, ADamagedFirstRunFlagKeepsTheProgress) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* file;  // nullptr: no store file yet
        int gold;
        bool firstRun;
        bool setAside;
    };
    const Case cases[] = {
        {"fresh install", nullptr, 1000, true, false},
        {"first start cut short before the flag", "kxvirizar7=MTAwMA==\n", 1000, true, false},
        {"garbled flag", "kxvirizar0=!!\nkxvirizar7=NTAwMA==\n", 5000, false, true},
        {"flag reading 0", "kxvirizar0=MA==\nkxvirizar7=NTAwMA==\n", 5000, false, false},
        {"empty flag", "kxvirizar0=\nkxvirizar7=NTAwMA==\n", 5000, false, false},
        // The cut line is dropped: no gold, but the rest stays and the copy holds the 5000.
        {"gold cut with the file", "kxvirizar0=MQ==\nkxvirizar5=Mg==\nkxvirizar7=NTAw", 0, false, true},
    };
    const fs::path folder = fs::path(::testing::TempDir()) / ("loading-flag-" + std::to_string(::getpid()));
    const std::string file = (folder / "progress.kv").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.file != nullptr) std::ofstream(file, std::ios::binary) << c.file;
        KeyValueStore::get().openFile(file);
        KXGameSave::resetForTests();
        scenes()->runSceneWithId(SCENE_SPLASH, false);

        ASSERT_TRUE(loadToLobby());

        EXPECT_EQ(stored(SAVE_GOLD), c.gold);
        EXPECT_EQ(stored(SAVE_DEFAULTS_WRITTEN), 1);
        EXPECT_EQ(inStore(SAVE_PET1_ATTACK), c.firstRun) << "the rest of the list follows the gold";
        EXPECT_EQ(fs::exists(file + ".damaged"), c.setAside);
        if (c.setAside) {
            std::ifstream in(file + ".damaged", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file);
        }
        // What the next start reads: the same progress, and no complaint.
        KeyValueStore::get().openFile(file);
        KXGameSave::resetForTests();
        clearLog();
        EXPECT_EQ(stored(SAVE_GOLD), c.gold);
        EXPECT_EQ(stored(SAVE_DEFAULTS_WRITTEN), 1);
        EXPECT_FALSE(logged("damaged"));
    }
    fs::remove_all(folder);
}

// A first start whose store cannot be written past some of the values (a full
// disk) leaves what was written in order, and never the written-flag, so the
// next start writes the whole list again.
TEST_F(LoadingSceneTest, FirstStartCutShortWritesTheWholeListNextTime) {
    namespace fs = std::filesystem;
    const stage::testing::TempFolder temp("loading");
    const fs::path folder = temp.path() / "data";
    const std::string file = (folder / "progress.kv").string();

    // Room for the first few, about half and nearly all of the entries.
    for (rlim_t limit : {120, 400, 760}) {
        SCOPED_TRACE(testing::Message() << "file size limit " << limit);
        clearLog();
        fs::remove_all(folder);
        fs::create_directories(folder);
        KeyValueStore::get().openFile(file);
        KXGameSave::resetForTests();

        rlimit normal{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
        rlimit small = normal;
        small.rlim_cur = limit;
        auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool reachedLobby = loadToLobby();
        ::setrlimit(RLIMIT_FSIZE, &normal);
        ::signal(SIGXFSZ, previousHandler);

        ASSERT_TRUE(reachedLobby);
        EXPECT_TRUE(logged("store not saved"));
        // What the next start finds on disk: the beginning of the list, in order.
        KeyValueStore::get().openFile(file);
        KXGameSave::resetForTests();
        std::size_t written = 0;
        while (written < std::size(kFirstRunValues) && inStore(kFirstRunValues[written].id))
            ++written;
        EXPECT_GT(written, 0u);
        for (std::size_t k = written; k < std::size(kFirstRunValues); ++k)
            EXPECT_FALSE(inStore(kFirstRunValues[k].id)) << "save id " << kFirstRunValues[k].id;
        EXPECT_EQ(stored(SAVE_DEFAULTS_WRITTEN), 0);

        scenes()->runSceneWithId(SCENE_SPLASH, false);
        ASSERT_TRUE(loadToLobby());
        KeyValueStore::get().openFile(file);
        KXGameSave::resetForTests();
        for (const FirstRunValue& entry : kFirstRunValues)
            EXPECT_EQ(stored(entry.id), entry.value) << entry.id;
    }
}

}  // namespace
