// One frame of a busy run, headless, on the generated asset set with a seeded
// generator: the run past its last load step, a burst from every particle pool
// now and then, about 20 sprite effects and 20 floating labels in flight, the
// wind, the combo counter, the scrolling background and the pushes to the HUD.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/AnimatePacker3.h"
#include "app/GameServices.h"
#include "app/ImageEncrypGlobal.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneFactory.h"
#include "app/KXSceneManager.h"
#include "app/KXStaticData.h"
#include "app/Singleton.h"
#include "app/ZQTaskSystem.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scheduler.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/GameRandom.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXGameScene.h"
#include "world/KXSharedJsonData.h"
#include "world/ZQComboLayer.h"

namespace {

constexpr float kFrame = 1.0f / 70;
constexpr int kEffectsInFlight = 20;
constexpr int kLabelsInFlight = 20;
constexpr int kFramesBetweenBursts = 35;
constexpr int kFramesBetweenHits = 20;
constexpr int kBombSpriteKinds = 18;
constexpr int kBombParticleKinds = 11;
constexpr int kLabelKinds = 6;

// Every service of the game and of the engine back to its start: the benchmark
// runs its function more than once in one process.
void resetGame() {
    GameServices::reset();
    // As the application does at launch.
    KXSceneFactory::connectSceneManager();
}

// The engine and the game as the loading scene leaves them, then a run switched
// to from the lobby and stepped until its cover is gone.
void startBusyRun() {
    resetGame();
    stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
    auto view = std::make_unique<stage::View>("bench", stage::Rect(0, 0, 800, 480), 1.0f);
    view->setDesignResolutionSize(800, 480, stage::ResolutionPolicy::ExactFit);
    stage::Director::get().setView(std::move(view));
    stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
    stage::KeyValueStore::get().useMemory();
    stage::GameClock::get().setFixed(std::time_t{1772352000});
    stage::GameRandom::get().seed(20260301);
    ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
    for (const char* pack : {"effect/effect_anima.xml", "effect/effect2_anima.xml", "box_anima.xml",
                             "clearEarth/earth.xml", "game/game.xml"})
        Singleton<AnimatePacker3>::getInstance()->loadAnimations(pack);

    KXGameSave::sharedGameSave()->updateValue(SAVE_GAME_GUIDE, 1, true);
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_GAME, false);
    for (int frame = 0; frame <= KXGameScene::kLastStep + 10; ++frame) {
        stage::ArmatureDataManager::get().waitForLoader();
        stage::Director::get().step(kFrame);
    }
    KXGameMediator::sharedMediator()->getEffectLayer()->showWindEffect();
}

// The floating labels in flight: children of the effect layer itself.
int labelsInFlight(const KXEffectLayer* effects) {
    int labels = 0;
    for (const stage::Node* child : effects->getChildren())
        labels += dynamic_cast<const stage::LabelBMFont*>(child) != nullptr ||
                  dynamic_cast<const stage::LabelAtlas*>(child) != nullptr;
    return labels;
}

int burstsInFlight(const KXEffectLayer* effects) {
    int bursts = 0;
    for (const stage::Node* child : effects->getChildren())
        bursts += dynamic_cast<const stage::ParticleSystem*>(child) != nullptr;
    return bursts;
}

int spriteEffectsInFlight(const KXEffectLayer* effects) {
    return static_cast<int>(effects->getLowerEffectLayer()->getChildrenCount() +
                            effects->getUpperEffectLayer()->getChildrenCount());
}

int drawBelow(int n) {
    return static_cast<int>(stage::GameRandom::get().next() % n);
}

stage::Vec2 somewhereOnTheRoad() {
    return stage::Vec2(static_cast<float>(200 + drawBelow(500)), static_cast<float>(80 + drawBelow(300)));
}

// Keeps the effect population of a busy fight: tops the sprite effects and the
// labels up to their counts, fires every burst kind and counts hits into the combo.
void keepTheRunBusy(int frame) {
    KXEffectLayer* effects = KXGameMediator::sharedMediator()->getEffectLayer();
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    if (spriteEffectsInFlight(effects) < kEffectsInFlight)
        effects->playAnimateForBombSprite(somewhereOnTheRoad(), drawBelow(kBombSpriteKinds),
                                          somewhereOnTheRoad(), 0);
    if (labelsInFlight(effects) < kLabelsInFlight)
        effects->showLabelBMFont(1 + drawBelow(kLabelKinds), somewhereOnTheRoad(),
                                 std::to_string(drawBelow(999)).c_str());
    if (frame % kFramesBetweenBursts == 0)
        for (int kind = 0; kind < kBombParticleKinds; ++kind)
            effects->playAnimateForBomb(somewhereOnTheRoad(), kind);
    if (frame % kFramesBetweenHits == 0) control->getComboLayer()->showCombo(1);
    // A clock that never runs out: the run stays in its busy middle.
    control->setTimeRemain(KXControlLayer::kRunSeconds);
}

void BM_BusyRunFrame(benchmark::State& state) {
    startBusyRun();
    int frame = 0;
    // A few seconds first, so the populations have reached their counts.
    for (; frame < 350; ++frame) {
        keepTheRunBusy(frame);
        stage::Director::get().step(kFrame);
    }
    for (auto _ : state) {
        keepTheRunBusy(++frame);
        stage::Director::get().step(kFrame);
    }
    KXEffectLayer* effects = KXGameMediator::sharedMediator()->getEffectLayer();
    state.counters["sprite_effects"] = spriteEffectsInFlight(effects);
    state.counters["labels"] = labelsInFlight(effects);
    state.counters["bursts"] = burstsInFlight(effects);
    resetGame();
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
