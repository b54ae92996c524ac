#include "world/KXGameScene.h"

#include <cstdio>
#include <string>

#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/LoadingCover.h"
#include "hud/KXGameHud.h"
#include "hud/ZQGuideLogic.h"
#include "stage/base/Log.h"
#include "stage/core/Scene.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXGameSceneAssets.h"

namespace {

constexpr const char* kTag = "run";

constexpr int kCoverZ = 999;
constexpr float kTipSeconds = 2.5f;
constexpr int kHeroAnimationStep = 45;
constexpr int kControlLayerStep = 60;
constexpr int kGuideStep = 70;
constexpr int kHudStep = 80;
constexpr int kControlLayerZ = 0;
constexpr int kGuideLogicZ = 99999;
constexpr int kHudZ = 0;

// A file name of the hero's animations, with his number (index + 1).
std::string heroFile(const char* format, int heroNumber) {
    char name[64];
    std::snprintf(name, sizeof name, format, heroNumber);
    return name;
}

int heroNumber() {
    return KXGameSave::sharedGameSave()->getDataById(SAVE_HERO_INDEX, false) + 1;
}

}  // namespace

stage::Scene* KXGameScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (scene == nullptr) return nullptr;
    if (KXGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

KXGameScene* KXGameScene::create() {
    return stage::createObject<KXGameScene>();
}

bool KXGameScene::init() {
    if (!stage::Layer::init()) return false;
    // Every run is the first hero's: his animations and heads are chosen from this.
    KXGameSave::sharedGameSave()->updateValue(SAVE_HERO_INDEX, 0, true);
    loadStep = 0;
    heroAnimationLoaded = false;

    cover = stage::LayerColor::create(stage::Color4B{0, 0, 0, 255});
    if (cover != nullptr) {
        addChild(cover, kCoverZ);
        tipLabel = fillLoadingCover(cover);
    }
    KXGameMediator::sharedMediator()->setGameScene(this);
    schedule(&KXGameScene::updateForShowWords, kTipSeconds);
    return true;
}

void KXGameScene::onEnter() {
    stage::Layer::onEnter();
    schedule(&KXGameScene::updateForInit);
}

void KXGameScene::showWords() {
    showRandomTip(tipLabel);
}

void KXGameScene::updateForShowWords(float /*dt*/) {
    showWords();
}

// --- the step loader ------------------------------------------------------------------------

void KXGameScene::updateForInit(float /*dt*/) {
    ++loadStep;
    // No time-out: the engine counts a failed request as finished, so the wait ends.
    if (loadStep >= kWaitStep && !heroAnimationLoaded) {
        loadStep = kWaitStep;
        return;
    }
    runLoadStep(loadStep);
}

void KXGameScene::runLoadStep(int step) {
    for (const RunLoadStep& asset : runLoadSteps) {
        if (asset.step != step) continue;
        if (asset.kind == RunAssetKind::SpriteSheet)
            stage::SpriteFrameCache::get().addSpriteFramesWithFile(asset.file);
        else
            stage::TextureCache::get().addImage(asset.file);
    }
    switch (step) {
        case kHeroAnimationStep:
            requestHeroAnimations();
            break;
        case kControlLayerStep:
            addControlLayer();
            break;
        case kGuideStep:
            addGuideLogic();
            break;
        case kHudStep:
            addGameHud();
            break;
        case kLastStep:
            dataLoadOver();
            break;
        default:
            break;
    }
}

void KXGameScene::requestHeroAnimations() {
    const int number = heroNumber();
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::get();
    for (const HeroAnimationFiles& files : heroAnimationFiles)
        // The manager keeps this layer alive until the completion has run.
        armatures.addArmatureFileInfoAsync(heroFile(files.exportFile, number), this,
                                           [this](float percent) { armatureDataLoaded(percent); });
}

void KXGameScene::armatureDataLoaded(float percent) {
    if (heroAnimationLoaded) return;
    if (percent >= 1.0f) heroAnimationLoaded = true;
}

// Adding the layer to the running scene builds the whole run at once; it is
// frozen straight away and started at the last step.
void KXGameScene::addControlLayer() {
    KXControlLayer* control = KXControlLayer::create();
    if (control == nullptr) {
        STAGE_LOG_ERROR(kTag, "the control layer could not be built: the run cannot start");
        return;
    }
    addChild(control, kControlLayerZ);
    controlLayer = control;
    KXGameMediator::sharedMediator()->setControlLayer(control);
    control->pauseGameAll(true);
}

void KXGameScene::addGuideLogic() {
    if (KXGameSave::sharedGameSave()->getDataById(SAVE_GAME_GUIDE, false) != 0) return;
    ZQGuideLogic* guide = ZQGuideLogic::create();
    if (guide == nullptr) {
        STAGE_LOG_ERROR(kTag, "the tutorial could not be built: the first run has none");
        return;
    }
    addChild(guide, kGuideLogicZ);
    guideLogic = guide;
    KXGameMediator::sharedMediator()->setGuideLogic(guide);
}

// The HUD goes over the control layer, not under it, so it keeps running while the run is frozen.
void KXGameScene::addGameHud() {
    KXGameHud* hud = KXGameHud::create();
    if (hud == nullptr) {
        STAGE_LOG_ERROR(kTag, "the HUD could not be built: the run can never end");
        return;
    }
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    hud->setControlLayer(control);
    addChild(hud, kHudZ);
    gameHud = hud;
    if (control != nullptr) control->setGameHud(hud);
    KXGameMediator::sharedMediator()->setGameHudLayer(hud);
}

void KXGameScene::dataLoadOver() {
    unschedule(&KXGameScene::updateForInit);
    unschedule(&KXGameScene::updateForShowWords);
    if (cover != nullptr) removeChild(cover, true);
    cover = nullptr;
    tipLabel = nullptr;
    if (KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer())
        control->pauseGameAll(false);
    KXGameSound::sharedEngine()->playBackgroundMusic();
}

// --- leaving ------------------------------------------------------------------------------------

void KXGameScene::onExit() {
    // The children leave first: the control layer records the run's tasks.
    stage::Layer::onExit();
    unloadRun();
    forgetThisRun();
}

void KXGameScene::unloadRun() {
    const int number = heroNumber();
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::get();
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::get();
    for (const HeroAnimationFiles& files : heroAnimationFiles) {
        armatures.removeArmatureFileInfo(heroFile(files.exportFile, number));
        frames.removeSpriteFramesFromFile(heroFile(files.firstSheet, number));
    }
    for (const char* sheet : runSheetsUnloadedAtExit)
        frames.removeSpriteFramesFromFile(sheet);
}

// A replay builds the next run scene, which registers itself, before this one
// leaves: only the entries that still name this run's nodes are cleared, so that
// none dangles through the next build. The entries are compared by address and
// never followed, since one may name a node that is gone already; this run's own
// nodes are still alive (the control layer is still a child). The tutorial's
// overlay cleared its entry itself as it left. The game type stays for the replay.
void KXGameScene::forgetThisRun() {
    KXGameMediator* registry = KXGameMediator::sharedMediator();
    if (registry->getGameScene() == this) registry->setGameScene(nullptr);
    if (controlLayer != nullptr) {
        if (registry->getControlLayer() == controlLayer) registry->setControlLayer(nullptr);
        if (registry->getMapLayer() == controlLayer->getMapLayer()) registry->setMapLayer(nullptr);
        const stage::Node* effects = controlLayer->getChildByTag(KXControlLayer::kEffectLayerTag);
        if (registry->getEffectLayer() == effects) registry->setEffectLayer(nullptr);
    }
    if (gameHud != nullptr && registry->getGameHudLayer() == gameHud) registry->setGameHudLayer(nullptr);
    if (guideLogic != nullptr && registry->getGuideLogic() == guideLogic) registry->setGuideLogic(nullptr);
}
