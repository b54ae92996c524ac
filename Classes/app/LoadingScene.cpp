#include "app/LoadingScene.h"

#include <ctime>

#include "app/AnimatePacker3.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneManager.h"
#include "app/LoadingCover.h"
#include "app/PetStatTable.h"
#include "app/Singleton.h"
#include "stage/base/Log.h"
#include "stage/core/Scene.h"
#include "stage/platform/GameClock.h"
#include "stage/skeletal/ArmatureDataManager.h"

namespace {

constexpr const char* kTag = "loading";
constexpr float kTipSeconds = 2.5f;
constexpr int kThreeDaysInSeconds = 259200;

// In the order requested; zadan and CJ are asked for twice, and every request
// counts towards the progress that ends the scene.
constexpr const char* kBackgroundArmatures[] = {
    "boss1", "boss", "monster1", "monster2", "monster3", "pet1", "pet2",     "cw1",
    "cw2",   "cw3",  "zadan",    "CJ",       "zadan",    "CJ",   "monster4", "monster5",
};

int truncatedBaseAttack(PET_TYPE type) {
    return static_cast<int>(petStatTable[type].baseAttack);
}

}  // namespace

bool LoadingScene::init() {
    if (!Layer::init()) return false;

    tipLabel = fillLoadingCover(this);
    if (tipLabel == nullptr) return false;

    isDataLoaded = false;
    scheduleOnce(&LoadingScene::updateLoading, 0.1f);
    schedule(&LoadingScene::updateForShowWords, kTipSeconds);
    return true;
}

void LoadingScene::showWords() {
    showRandomTip(tipLabel);
}

void LoadingScene::updateLoading(float /*dt*/) {
    loadStep = 0;
    schedule(&LoadingScene::loadImageFiles);
}

void LoadingScene::updateForShowWords(float /*dt*/) {
    showWords();
}

void LoadingScene::loadImageFiles(float /*dt*/) {
    AnimatePacker3* packer = Singleton<AnimatePacker3>::getInstance();
    switch (loadStep) {
        case 0:
            packer->loadAnimations("effect/effect_anima.xml");
            break;
        case 5:
            packer->loadAnimations("effect/effect2_anima.xml");
            break;
        case 10:
            packer->loadAnimations("box_anima.xml");
            break;
        case 15:
            packer->loadAnimations("clearEarth/earth.xml");
            break;
        case 20:
            packer->loadAnimations("game/game.xml");
            break;
        case 25:
            requestArmatures();
            break;
        default:
            break;
    }
    if (loadStep < kLastLoadStep) {
        ++loadStep;
        return;
    }
    unschedule(&LoadingScene::loadImageFiles);
}

void LoadingScene::requestArmatures() {
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::get();
    for (const char* name : kBackgroundArmatures) {
        const std::string path = std::string("armature/") + name + ".ExportJson";
        // The manager keeps this layer alive until the completion has run.
        armatures.addArmatureFileInfoAsync(path, this, [this](float progress) { dataLoaded(progress); });
    }
}

void LoadingScene::dataLoaded(float progress) {
    // Several completions may report 1; the end is scheduled once.
    if (isDataLoaded) return;
    if (progress < 1.0f) return;
    isDataLoaded = true;
    scheduleOnce(&LoadingScene::updateLoadingOver, 0.1f);
}

void LoadingScene::updateLoadingOver(float /*dt*/) {
    KXGameSave* save = KXGameSave::sharedGameSave();
    if (!save->isInStore(SAVE_DEFAULTS_WRITTEN))
        writeFirstRunValues();
    else if (save->getDataById(SAVE_DEFAULTS_WRITTEN, false) != 1)
        mendDefaultsWrittenFlag();
    save->setIsGameOpen(true);

    KXGameSound* sound = KXGameSound::sharedEngine();
    sound->setMusicVolume(save->getDataById(SAVE_MUSIC_VOLUME, false) / 100.0f);
    sound->setSoundVolume(save->getDataById(SAVE_EFFECT_VOLUME, false) / 100.0f);

    // Tears this layer down: nothing of it is touched below.
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_START, false);
}

// The flag is written last, so its entry is there only when the whole list was
// written once: a damaged flag must not have the list overwrite the player's
// progress. The store has already set the damaged file aside.
void LoadingScene::mendDefaultsWrittenFlag() {
    KXGameSave* save = KXGameSave::sharedGameSave();
    STAGE_LOG_WARN(kTag,
                   "the first-run flag reads %d; the first-run values were written before, so "
                   "every saved value is kept and the flag is written back as 1",
                   save->getDataById(SAVE_DEFAULTS_WRITTEN, false));
    save->updateValue(SAVE_DEFAULTS_WRITTEN, 1, true);
}

// One stored and flushed write each. The written-flag goes last, so a first
// start cut short anywhere in the list writes the whole list again next time.
void LoadingScene::writeFirstRunValues() {
    KXGameSave* save = KXGameSave::sharedGameSave();
    auto write = [save](int id, int value) { save->updateValue(id, value, true); };

    write(SAVE_HERO_INDEX, 0);
    write(SAVE_FIGHT_PET, PET_TYPE_NONE);
    write(SAVE_PET1_ATTACK, truncatedBaseAttack(PET_TYPE_CW1));
    write(SAVE_PET2_ATTACK, truncatedBaseAttack(PET_TYPE_CW2));
    write(SAVE_PET3_ATTACK, truncatedBaseAttack(PET_TYPE_CW3));
    write(SAVE_PET1_LEVEL, 1);
    write(SAVE_PET2_LEVEL, 1);
    write(SAVE_PET3_LEVEL, 1);
    for (int id = SAVE_FACTOR_TY_YQ; id <= SAVE_FACTOR_HZ3; ++id)
        write(id, 0);
    write(SAVE_GOLD, 1000);
    write(SAVE_GL_STONE, 1);
    write(SAVE_CLEAR_EARTH_SJ, 20);
    write(SAVE_LEVEL, 1);
    write(SAVE_EXP, 0);
    for (int id = SAVE_ATTACK_NORMAL_LEVEL; id <= SAVE_SKILL2_LEVEL; ++id)
        write(id, 1);
    write(SAVE_CHANGE_BODY_ITEMS, 1);
    write(SAVE_SKILL1_ITEMS, 1);
    write(SAVE_SKILL2_ITEMS, 1);
    write(SAVE_GIFT_ZC_TAKEN, 1);
    write(SAVE_GIFT_51_TAKEN, 1);
    write(SAVE_GIFT_AX_TAKEN, 1);
    write(SAVE_GIFT_YQ_REMAIN, 99);
    write(SAVE_GIFT_VF_REMAIN, 80);
    write(SAVE_GIFT_JJ_REMAIN, 90);
    write(SAVE_GIFT_51_DAY, save->getCurSysDay());
    write(SAVE_GIFT_JJ_DAY, save->getCurSysDay());
    write(SAVE_GIFT_ZC_TIME, kThreeDaysInSeconds);
    const std::tm now = stage::GameClock::get().localTime();
    write(SAVE_HEART_DAY, now.tm_yday);
    write(SAVE_HEART_SECOND, now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
    write(SAVE_ATTACK_NORMAL_UNLOCKED, 1);
    write(SAVE_MUSIC_VOLUME, 100);
    write(SAVE_EFFECT_VOLUME, 100);
    write(SAVE_DEFAULTS_WRITTEN, 1);
}
