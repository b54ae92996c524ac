#include "world/KXControlLayer.h"

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/ZQPet.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/PetStatTable.h"
#include "app/Singleton.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXGameHud.h"
#include "hud/KXMiniMap.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/media/Sprite.h"
#include "world/BannerCrossing.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/ZQComboLayer.h"

namespace {

constexpr const char* kTag = "run";

constexpr int kEffectLayerZ = 100;
constexpr stage::Vec2 kPetPosition(250, 270);

// One stage of the map is 32000 points, shown as distance ÷ 20.
constexpr int kStageLength = 800 * 40;
constexpr int kDistanceUnit = 20;

// The start banner: in from the right, a ready and a go, out to the left.
constexpr const char* kBannerFrame = "game_yxks.png";
constexpr int kBannerZ = 1200;
constexpr float kStartWaitSeconds = 0.8f;
constexpr float kSpeedOfferDelaySeconds = 0.1f;

KXGameMediator* registry() {
    return KXGameMediator::sharedMediator();
}

}  // namespace

KXControlLayer* KXControlLayer::create() {
    return stage::createObject<KXControlLayer>();
}

bool KXControlLayer::init() {
    return stage::Layer::init();
}

void KXControlLayer::onEnter() {
    stage::Layer::onEnter();
}

void KXControlLayer::initValues() {
    distance = 0;
    updateAimMiles(0);
    TimeRemain = kRunSeconds;
    deathHandled = false;
    IsInSuperMode = false;
    frozen = false;
    bannerShown = false;
    killCount = 0;
    score = 0;
    Pet = nullptr;
    superModeSeconds = 0;
}

void KXControlLayer::updateAimMiles(int bossLevel) {
    distanceGoal = (bossLevel + 1) * kStageLength / kDistanceUnit;
}

// --- building the run ------------------------------------------------------------------------

void KXControlLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    // An unfreeze enters the layer again but never comes here; this guards a second add.
    if (built) return;
    built = true;
    buildRun();
}

// Each child registers its per-frame update while it is added, so the effect
// layer's and the map's updates run before this layer's every frame.
void KXControlLayer::buildRun() {
    initValues();

    KXEffectLayer* effects = KXEffectLayer::create();
    if (effects != nullptr) {
        addChild(effects, kEffectLayerZ, kEffectLayerTag);
        registry()->setEffectLayer(effects);
    }

    MapLayer = KXMapLayer::create();
    registry()->setMapLayer(MapLayer);
    if (MapLayer != nullptr) addChild(MapLayer);

    Actor = KXActor::createActor(KXGameSave::sharedGameSave()->getDataById(SAVE_HERO_INDEX, false));
    if (Actor != nullptr) addChild(Actor);

    addFightingPet();

    MiniMap = KXMiniMap::create();
    if (MiniMap != nullptr) addChild(MiniMap);

    scheduleUpdate();
    initGuideLayer();

    ComboLayer = ZQComboLayer::create();
    if (ComboLayer != nullptr) addChild(ComboLayer);

    menu_Actor1(nullptr);
}

void KXControlLayer::addFightingPet() {
    const int saved = KXGameSave::sharedGameSave()->getDataById(SAVE_FIGHT_PET, false);
    if (saved == PET_TYPE_NONE) return;
    // A damaged save entry means no pet rather than a pet of no kind.
    if (!isPetType(saved)) {
        STAGE_LOG_WARN(kTag, "saved fighting pet %d is no pet kind: the run has no pet", saved);
        return;
    }
    ZQPet* pet = ZQPet::createPet(saved);
    if (pet == nullptr) return;
    pet->setPosition(kPetPosition);
    Pet = pet;
    addChild(pet);
}

void KXControlLayer::menu_Actor1(stage::Ref* /*sender*/) {
    if (Actor != nullptr) Actor->reset();
}

// --- the start banner ------------------------------------------------------------------------

void KXControlLayer::initGuideLayer() {
    GuideOver = false;
    // Frozen right after the build, so the wait counts from the unfreeze.
    runAction(stage::Sequence::create(stage::DelayTime::create(kStartWaitSeconds),
                                      stage::CallFunc::create([this] { goToRealGame(); })));
}

void KXControlLayer::goToRealGame() {
    // The tutorial starts the banner itself when it ends.
    if (registry()->getGuideLayer() != nullptr) return;
    showGameBegin();
}

void KXControlLayer::showGameBegin() {
    if (bannerShown) return;
    stage::Sprite* banner = stage::Sprite::createWithSpriteFrameName(kBannerFrame);
    if (banner == nullptr) {
        // No picture: the run still gets what the banner's end gives it.
        showGameBeginCallBack();
        return;
    }
    const float halfWidth = banner->getContentSize().width / 2;
    banner->setPosition(bannerStartPosition(halfWidth, BannerFrom::Right));
    addChild(banner, kBannerZ);
    std::vector<stage::FiniteTimeAction*> steps = bannerCrossing(
        halfWidth, BannerFrom::Right, [this] { showReady(); }, [this] { showGo(); });
    steps.push_back(stage::CallFunc::create([this] { showGameBeginCallBack(); }));
    steps.push_back(stage::CallFuncN::create([this](stage::Node* node) { removeSelfCallBack(node); }));
    banner->runAction(stage::Sequence::create(steps));
}

void KXControlLayer::showReady() {
    KXGameSound::sharedEngine()->playEffectById(SOUND_TIME_1, false, false);
}

void KXControlLayer::showGo() {
    KXGameSound::sharedEngine()->playEffectById(SOUND_TIME_0, false, false);
}

void KXControlLayer::showGameBeginCallBack() {
    bannerShown = true;
    if (registry()->getGameType() == GAME_BLACK_HOLE || GameHud == nullptr) return;
    // A node may only schedule its own class's methods: the HUD's timer goes
    // through the scheduler with the HUD as its target.
    stage::Director::get().getScheduler().scheduleOnce(GameHud, stage::timerFn(&KXGameHud::updateSpeedButton),
                                                       kSpeedOfferDelaySeconds, !GameHud->isRunning());
}

void KXControlLayer::removeSelfCallBack(stage::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}

// --- every frame ---------------------------------------------------------------------------------

void KXControlLayer::update(float dt) {
    if (Actor == nullptr) return;
    if (Actor->getActorState() == HERO_DEAD) {
        checkDeath();
        return;
    }
    distance = MapLayer != nullptr ? static_cast<int>(MapLayer->getLength() / kDistanceUnit) : 0;
    if (MiniMap != nullptr) MiniMap->setVisible(IsInSuperMode);
    if (!IsInSuperMode) updateTimeRemain(dt);
    pushToHud();
}

void KXControlLayer::pushToHud() {
    if (GameHud == nullptr) return;
    GameHud->updateDistance(distance, distanceGoal);
    // In super mode the HUD clock shows the super mode's own count-down.
    if (!IsInSuperMode) GameHud->updateTimeRemain(static_cast<int>(TimeRemain));
    if (Actor->getHpMax() > 0)
        GameHud->updatePlayerHp(static_cast<float>(Actor->getHp() * 100 / Actor->getHpMax()));
    if (MapLayer != nullptr && MapLayer->getFightWithBoss()) {
        const KXNpc* boss = MapLayer->getCurrentBoss();
        if (boss != nullptr && boss->getHpMax() > 0)
            GameHud->updateNpcHp(static_cast<float>(boss->getHp() * 100 / boss->getHpMax()));
    }
    if (Actor->getIsSuperMan()) GameHud->updateChangeBodyPower(Actor->getRemainChangeTimePercent());
    // The HUD's counter shows the score, not the kills.
    GameHud->updateKillCount(score);
}

void KXControlLayer::updateTimeRemain(float dt) {
    if (registry()->getGameType() == GAME_BLACK_HOLE) return;
    if (registry()->getGuideLayer() != nullptr) return;
    if (Actor != nullptr && Actor->getIsInBigSkill()) return;
    TimeRemain -= dt;
    if (TimeRemain >= 0) return;
    TimeRemain = 0;
    // The banner kills the hero at its end; from then on his HP is 0 and this stays quiet.
    if (Actor != nullptr && Actor->getHp() > 0 && GameHud != nullptr) GameHud->showTimeOver();
}

void KXControlLayer::resetTimeRemain() {
    TimeRemain = kRunSeconds;
}

void KXControlLayer::updateForKillCount(int n) {
    killCount += n;
    if (killCount < 0) killCount = 0;
}

// --- freezing --------------------------------------------------------------------------------------

void KXControlLayer::pauseGameAll(bool freeze) {
    if (freeze == frozen) return;
    frozen = freeze;
    // The engine's own handlers, not this class's: leaving a freeze must not
    // record the distance task, and entering it must not build the run again.
    if (freeze)
        stage::Layer::onExit();
    else
        stage::Layer::onEnter();
}

void KXControlLayer::onExit() {
    Singleton<ZQTaskSystem>::getInstance()->checkTask(TASK_DISTANCE, distance);
    KXGameSave::sharedGameSave()->reWriteTaskValue();
    stage::Layer::onExit();
}
