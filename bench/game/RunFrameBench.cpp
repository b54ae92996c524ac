// One frame of a busy run, headless, on the generated asset set with a seeded
// generator: the run past its last load step at the sixth stage's road (MapLevel
// 5, about 100 live road objects), the real hero running, jumping and striking,
// six real enemies of mixed kinds with one boss in its skill, twenty shots in
// flight (some homing in on enemies), the pet striking, and the effects: a burst
// from every particle pool now and then, about 20 sprite effects and 20 floating
// labels in flight, the wind, the combo counter, the scrolling background and the
// pushes to the HUD.

#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/ZQPet.h"
#include "app/GameServices.h"
#include "app/ImageEncrypGlobal.h"
#include "app/KXGameSave.h"
#include "app/KXSceneFactory.h"
#include "app/KXSceneManager.h"
#include "app/PetStatTable.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/media/ParticleSystem.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/GameRandom.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXGameScene.h"
#include "world/KXMapLayer.h"
#include "world/ZQComboLayer.h"

namespace {

constexpr float kFrame = 1.0f / 70;
constexpr int kEffectsInFlight = 20;
constexpr int kLabelsInFlight = 20;
constexpr int kShotsInFlight = 20;
constexpr int kFramesBetweenBursts = 35;
constexpr int kFramesBetweenHits = 20;
constexpr int kFramesBetweenJumps = 45;
constexpr int kFramesBetweenAttacks = 25;
constexpr int kBombSpriteKinds = 18;
constexpr int kBombParticleKinds = 11;
constexpr int kLabelKinds = 6;
// The loading scene's frames are bounded: its armatures are read on the loader thread.
constexpr int kLoadingFrameLimit = 70 * 30;

// The sixth stage's road; the distance is held inside it, so no boss comes.
constexpr int kStage = 5;
constexpr float kStageLength = 32000;
constexpr float kStageStart = kStage * kStageLength + 100;
constexpr float kStageHeldUntil = kStageStart + kStageLength / 2;

// The six enemies: five monsters of different families, and a boss whose
// light-ball skill (rising, the ball, warning signs for 8 s) is started again
// whenever it ends. The boss is the last, so it is placed after the monsters.
constexpr std::array<int, 6> kEnemyKinds = {NPC_BOSS_MOB,     NPC_MONSTER3_MOB, NPC_PET2_MOB,
                                            NPC_MONSTER1_MOB, NPC_MONSTER2_MOB, NPC_PET1_KING};
constexpr float kEnemyEntryX = 760;
constexpr float kEnemyEntryY = 300;
// The shots fired, every kind that has a picture: hero side, enemy side.
constexpr std::array<int, 12> kShotKinds = {BOX_PLANE_BULLET, BOX_STAR_HAND_BULLET, BOX_PET_WHEEL,
                                            BOX_PET_ARROW,    BOX_ENEMY_PLANE,      BOX_LIGHT_BALL,
                                            BOX_PINK_BALL,    BOX_ROTATE_BOMB,      BOX_GREEN_LIGHT,
                                            BOX_HUILI_BULLET, BOX_FLOWER_BOMB,      BOX_DART};
constexpr float kHomingSpeed = 700;
constexpr int kShotAttack = 10;
// Hit points no blow takes in one frame (enemy blows grow with the hero's level).
constexpr int kHeroHitPoints = 1000000;
constexpr int kBossHitPoints = 10000000;
// Falling below the lowest road line, the hero jumps again (a gap, most likely).
constexpr float kLowestRoadY = 60;
// Pushed back this far by what he could not pass, he is put back where he runs.
constexpr float kPushedBackX = 120;
constexpr const char* kPetAttackMovement = "ATK";
// Road objects: what the level lays at this stage, topped up with coin waves
// ahead of the screen (the level's own wave builder, through its placeholders),
// so that about a hundred are live: the hero takes coins, others scroll away.
constexpr int kRoadObjectsAndPlaceholders = 120;
constexpr float kWaveStartX = 1000;
constexpr float kWaveY = 260;
constexpr float kWaveAmplitude = 80;
constexpr float kWaveLength = 400;
constexpr int kWaveStep = 40;

KXGameMediator* registry() {
    return KXGameMediator::sharedMediator();
}

KXMapLayer* level() {
    return registry()->getMapLayer();
}

KXActor* hero() {
    return registry()->getControlLayer()->getActor();
}

void step() {
    stage::ArmatureDataManager::get().waitForLoader();
    stage::Director::get().step(kFrame);
}

// Every service of the game and of the engine back to its start: the benchmark
// runs its function more than once in one process.
void resetGame() {
    GameServices::reset();
    // As the application does at launch.
    KXSceneFactory::connectSceneManager();
}

// As a player's device after the first start: the loading scene has loaded the
// animation packs and the background armatures (the enemies' and pets') and
// written the first-run values, and the lobby is up.
void loadAsTheGameDoes() {
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_LOADING, false);
    for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
        if (KXSceneManager::sharedSceneManager()->getCurrentSceneId() == SCENE_START) return;
        step();
    }
}

// The engine and the game as the loading scene leaves them, then a run switched
// to from the lobby with the lightning pet, stepped until its cover is gone.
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
    loadAsTheGameDoes();

    KXGameSave* save = KXGameSave::sharedGameSave();
    save->updateValue(SAVE_GAME_GUIDE, 1, true);
    save->updateValue(SAVE_FIGHT_PET, PET_TYPE_CW3, true);
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_GAME, false);
    for (int frame = 0; frame <= KXGameScene::kLastStep + 10; ++frame)
        step();
    level()->setBossLevel(kStage);
    level()->setLength(kStageStart);
    registry()->getEffectLayer()->showWindEffect();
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
    return static_cast<int>(stage::GameRandom::get().next() % static_cast<unsigned>(n));
}

stage::Vec2 somewhereOnTheRoad() {
    return stage::Vec2(static_cast<float>(200 + drawBelow(500)), static_cast<float>(80 + drawBelow(300)));
}

// The bench's own population: the effects, the enemies and the shots it keeps up,
// and what it counts of the pet.
struct BusyRun {
    int frame = 0;
    int nextShotKind = 0;
    int petStrikes = 0;
    std::string petMovement;
    int petFrameIndex = 0;
    KXNpc* boss = nullptr;  // in the level's enemy list while it lives
};

void keepTheEffectsBusy(const BusyRun& run) {
    KXEffectLayer* effects = registry()->getEffectLayer();
    KXControlLayer* control = registry()->getControlLayer();
    if (spriteEffectsInFlight(effects) < kEffectsInFlight)
        effects->playAnimateForBombSprite(somewhereOnTheRoad(), drawBelow(kBombSpriteKinds),
                                          somewhereOnTheRoad(), 0);
    if (labelsInFlight(effects) < kLabelsInFlight)
        effects->showLabelBMFont(1 + drawBelow(kLabelKinds), somewhereOnTheRoad(),
                                 std::to_string(drawBelow(999)).c_str());
    if (run.frame % kFramesBetweenBursts == 0)
        for (int kind = 0; kind < kBombParticleKinds; ++kind)
            effects->playAnimateForBomb(somewhereOnTheRoad(), kind);
    if (run.frame % kFramesBetweenHits == 0) control->getComboLayer()->showCombo(1);
}

// The hero runs on, jumps over what blocks him and strikes now and then; he
// never dies, and the clock never runs out: the run stays in its busy middle.
void keepTheHeroGoing(const BusyRun& run) {
    KXActor* actor = hero();
    KXControlLayer* control = registry()->getControlLayer();
    control->setTimeRemain(KXControlLayer::kRunSeconds);
    // Enough hit points for any blow of an enemy (they grow with the hero's level).
    actor->setHpMax(kHeroHitPoints);
    actor->setHp(kHeroHitPoints);
    if (level()->getLength() > kStageHeldUntil) level()->setLength(kStageStart);
    if (!actor->isCanBeControl() || actor->isInBadState()) return;
    const bool sinking =
        !actor->getIsOnLand() && actor->getSpeed() < 0 && actor->getPositionY() < kLowestRoadY;
    if (run.frame % kFramesBetweenJumps == 0 || actor->getIsOnBlock() || sinking) actor->jump(0, false);
    if (run.frame % kFramesBetweenAttacks == 0 && (actor->getIsOnLand() || actor->getIsOnBlock()))
        actor->attack();
    // The left edge would end the run.
    if (actor->getPositionX() < kPushedBackX) actor->setPositionX(KXActor::kHoldX);
}

bool isLiving(const KXNpc* npc) {
    return npc->getHp() > 0 && !npc->getIsRemove();
}

// Six living enemies: one that died or left play is replaced at the right edge;
// the boss keeps its hit points and starts its skill again when it ends.
void keepTheEnemiesFighting(BusyRun& run) {
    KXMapLayer* map = level();
    KXMapLayer::NpcList* enemies = map->getNpcArray();
    if (run.boss != nullptr && !enemies->contains(run.boss)) run.boss = nullptr;
    std::array<int, kEnemyKinds.size()> living{};
    for (KXNpc* npc : *enemies)
        for (std::size_t i = 0; i < kEnemyKinds.size(); ++i)
            if (isLiving(npc) && npc->getNpcType() == kEnemyKinds[i]) ++living[i];
    for (std::size_t i = 0; i < kEnemyKinds.size(); ++i) {
        if (living[i] > 0) continue;
        KXNpc* npc = map->addNpc(stage::Vec2(kEnemyEntryX, kEnemyEntryY), kEnemyKinds[i]);
        if (npc != nullptr && npc->getIsBoss()) run.boss = npc;
    }
    if (run.boss == nullptr) return;
    run.boss->setHpMax(kBossHitPoints);
    run.boss->setHp(kBossHitPoints);
    if (!run.boss->getIsInBigSkill() && run.boss->getEnemy() != nullptr) run.boss->boss3SkillStart();
}

// Twenty shots: each kind in turn, from the hero's side at the left, the enemies'
// at the right; every other hero-side shot homes in on an enemy.
void keepTheShotsFlying(BusyRun& run) {
    KXMapLayer* map = level();
    while (static_cast<int>(map->getBulletArray()->count()) < kShotsInFlight) {
        const int kind = kShotKinds[static_cast<std::size_t>(run.nextShotKind++) % kShotKinds.size()];
        const bool heroSide = kind <= BOX_RESERVED_48;
        const stage::Vec2 at(static_cast<float>(heroSide ? 100 + drawBelow(200) : 600 + drawBelow(200)),
                             static_cast<float>(80 + drawBelow(300)));
        KXBox* shot = map->addBullet(kind, at);
        if (shot == nullptr) return;
        shot->setAttackValue(kShotAttack);
        if (heroSide && run.nextShotKind % 2 == 0 && map->getNpcArray()->count() > 0) {
            KXNpc* aim = map->getNpcArray()->at(
                static_cast<std::size_t>(drawBelow(static_cast<int>(map->getNpcArray()->count()))));
            shot->flyToAim(aim, kHomingSpeed);
        }
    }
}

// A strike starts the attack movement from its first frame, also over the last one.
void countPetStrikes(BusyRun& run) {
    const ZQPet* pet = registry()->getControlLayer()->getPet();
    if (pet == nullptr || pet->getArmature() == nullptr) return;
    const stage::ArmatureAnimation* animation = pet->getArmature()->getAnimation();
    const std::string& movement = animation->getCurrentMovementID();
    const int index = animation->getCurrentFrameIndex();
    if (movement == kPetAttackMovement && (run.petMovement != movement || index < run.petFrameIndex))
        ++run.petStrikes;
    run.petMovement = movement;
    run.petFrameIndex = index;
}

void keepTheRoadFull() {
    KXMapLayer* map = level();
    const auto objects = map->getBoxArray()->count() + map->getBoxTransferArray()->count();
    if (static_cast<int>(objects) >= kRoadObjectsAndPlaceholders) return;
    map->addGameCoinInSin(stage::Vec2(kWaveStartX, kWaveY), kWaveAmplitude, kWaveLength, 0, false, BOX_COIN,
                          kWaveStep);
}

void keepTheRunBusy(BusyRun& run) {
    ++run.frame;
    keepTheRoadFull();
    keepTheEffectsBusy(run);
    keepTheHeroGoing(run);
    keepTheEnemiesFighting(run);
    keepTheShotsFlying(run);
    countPetStrikes(run);
}

void BM_BusyRunFrame(benchmark::State& state) {
    startBusyRun();
    BusyRun run;
    // A few seconds first, so the populations have reached their counts.
    while (run.frame < 350) {
        keepTheRunBusy(run);
        step();
    }
    const int strikesBefore = run.petStrikes;
    const int framesBefore = run.frame;
    double roadObjects = 0;
    double enemies = 0;
    double shots = 0;
    int bossInSkill = 0;
    for (auto _ : state) {
        keepTheRunBusy(run);
        stage::Director::get().step(kFrame);
        roadObjects += static_cast<double>(level()->getBoxArray()->count());
        enemies += static_cast<double>(level()->getNpcArray()->count());
        shots += static_cast<double>(level()->getBulletArray()->count());
        bossInSkill += run.boss != nullptr && run.boss->getIsInBigSkill();
    }
    KXEffectLayer* effects = registry()->getEffectLayer();
    const double measured = run.frame - framesBefore;
    state.counters["map_level"] = level()->getMapLevel();
    // Means over the measured frames.
    state.counters["road_objects"] = roadObjects / measured;
    state.counters["enemies"] = enemies / measured;
    state.counters["shots"] = shots / measured;
    state.counters["boss_in_skill"] = bossInSkill / measured;
    state.counters["pet_strikes_per_s"] = (run.petStrikes - strikesBefore) / (measured * kFrame);
    state.counters["sprite_effects"] = spriteEffectsInFlight(effects);
    state.counters["labels"] = labelsInFlight(effects);
    state.counters["bursts"] = burstsInFlight(effects);
    resetGame();
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
