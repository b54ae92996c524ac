#include "world/KXMapLayer.h"

#include <algorithm>
#include <vector>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "app/KXGameSound.h"
#include "app/ShakeAction.h"
#include "app/SoundId.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/media/Sprite.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayerTables.h"
#include "world/KXRoad.h"
#include "world/KXSharedJsonData.h"
#include "world/ZQMapBgLayer.h"

namespace {

constexpr const char* kTag = "map";
constexpr float kStartSpeed = 600;
constexpr float kMaxSpeed = 1000;
constexpr int kSpeedBoostActionTag = 9;

// Holders of the map's children: their tag is their z-order.
constexpr int kEffectHolder = 99;
constexpr int kDimmingOverlay = 100;

// The effect holder's pictures, hidden until the gold area.
constexpr int kSkyZ = 92;
constexpr int kGoldAreaSignZ = 93;
constexpr int kSceneFlashZ = 192;
constexpr stage::Vec2 kGoldAreaSignPosition(400, 120);

// Camera: the world follows the hero up from this height, and zooms out above the second.
constexpr float kFollowFromY = 220;
constexpr float kFollowShare = 0.2f;
constexpr float kZoomFromY = 330;
constexpr float kZoomRange = 300;
constexpr float kZoomPerPoint = 0.001f;
constexpr float kMaxLift = 250;
constexpr float kShakeScale = 1.08f;
constexpr float kShakeStrength = 15;

// Objects and placeholders: the road scrolls SpeedScale × 600 points a second on
// top of the scroll; placeholders are built once they come this near.
constexpr float kSpeedScaleUnit = 600;
constexpr float kBuildPlaceholderBelowX = 950;

// Stages: a new one every 32000 points (Length ÷ 20 × 20), every 320 in a black-hole run.
constexpr float kStageLength = 32000;
constexpr float kBlackHoleStageLength = 320;
constexpr int kTopMapLevel = kMapLevelCount - 1;
constexpr float kBossEntranceShake = 1.5f;
constexpr float kBossBesideRoadX = 100;

// Turns of the build loop in a row that lay nothing before the frame gives up.
constexpr int kMaxStalledTurns = 64;

// Every frame, and the 1.2 s fly-in check of the enemies.
constexpr float kEveryFrame = 0;
constexpr float kNpcCreateInterval = 1.2f;

// Scroll factors of the hero's state: how fast the road runs under him.
constexpr float kStill = 0;
constexpr float kCarFactor = 2.5f;
constexpr float kPlaneFactor = 2.0f;
constexpr float kDashAttackFactor = 2.5f;  // ATTACK_4, ATTACK_XXX_1
constexpr float kLeapAttackFactor = 1.5f;  // ATTACK_JUMP, ATTACK_XXX_2
constexpr float kAttackXXFactor = 2.0f;
constexpr float kRunFactor = 1.1f;  // other attacks, jumping, running
constexpr float kOtherFactor = 1.0f;

float attackFactor(int attack) {
    switch (attack) {
        case ATTACK_4:
        case ATTACK_XXX_1:
            return kDashAttackFactor;
        case ATTACK_JUMP:
        case ATTACK_XXX_2:
            return kLeapAttackFactor;
        case ATTACK_XX:
            return kAttackXXFactor;
        default:
            return kRunFactor;
    }
}

bool isPooledKind(int type) {
    return type >= 0 && type < kBoxTypeCount;
}

}  // namespace

KXControlLayer* KXMapLayer::runControl() {
    return KXGameMediator::sharedMediator()->getControlLayer();
}

KXGameHud* KXMapLayer::runHud() {
    return KXGameMediator::sharedMediator()->getGameHudLayer();
}

KXEffectLayer* KXMapLayer::runEffects() {
    return KXGameMediator::sharedMediator()->getEffectLayer();
}

bool KXMapLayer::isBlackHoleRun() {
    return KXGameMediator::sharedMediator()->getGameType() == GAME_BLACK_HOLE;
}

bool KXMapLayer::isSuperModeRunning() {
    const KXControlLayer* control = runControl();
    return control != nullptr && control->getIsInSuperMode();
}

double KXMapLayer::draw() {
    return stage::GameRandom::get().nextUnit();
}

int KXMapLayer::drawInt(int range) {
    return static_cast<int>(draw() * range);
}

std::size_t KXMapLayer::mapLevelRow() const {
    return static_cast<std::size_t>(std::clamp(MapLevel, 0, kMapLevelCount - 1));
}

stage::Node* KXMapLayer::worldHolder() const {
    return WorldHolder;
}

float KXMapLayer::stageLength() {
    return isBlackHoleRun() ? kBlackHoleStageLength : kStageLength;
}

float KXMapLayer::windowWidth() {
    return stage::Director::get().getWinSize().width;
}

KXMapLayer* KXMapLayer::create() {
    return stage::createObject<KXMapLayer>();
}

KXMapLayer::~KXMapLayer() {
    for (stage::Ref* list : {static_cast<stage::Ref*>(BoxTransferArray), static_cast<stage::Ref*>(BoxArray),
                             static_cast<stage::Ref*>(NpcArray), static_cast<stage::Ref*>(BulletArray)})
        if (list != nullptr) list->release();
    for (BoxList* pool : boxFreeArray)
        if (pool != nullptr) pool->release();
    for (SpriteList* pool : roadSpriteFreeArray)
        if (pool != nullptr) pool->release();
}

bool KXMapLayer::init() {
    return stage::Layer::init();
}

// --- build -------------------------------------------------------------------

void KXMapLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    // Entered once per run; a later entry (an unfreeze does not come here) must not build twice.
    if (built) return;
    built = true;

    initData();
    initHolders();
    // The coin glyphs are read now, before the first glyph crowd is laid.
    KXSharedJsonData::sharedJsonData();
    createBaseMap(-1);
    initSuperModeBoss();
    initWords();
    initGoldPreEffect();
    if (KXGameMediator::sharedMediator()->getGameType() == GAME_NORMAL) createBaseMap(-1);
    createBaseMap(-1);

    scheduleUpdate();
    schedule(&KXMapLayer::updateNpcCreate, kNpcCreateInterval);
    schedule(&KXMapLayer::updateNpcArray, kEveryFrame);
    schedule(&KXMapLayer::updateBulletArray, kEveryFrame);
}

void KXMapLayer::initData() {
    auto retained = [](auto* list) {
        if (list != nullptr) list->retain();
        return list;
    };
    BoxTransferArray = retained(NodeList::create());
    BoxArray = retained(BoxList::create());
    NpcArray = retained(NpcList::create());
    BulletArray = retained(BoxList::create());
    initBoxFree();
    initRoadSpriteFree();
    initValues();
}

void KXMapLayer::initValues() {
    leftLine = 0;
    Speed = kStartSpeed;
    SpeedExtra = 0;
    SpeedOrginal = 0;
    SuperMode = false;
    isShaking = false;
    Length = 0;
    MapLevel = 0;
    isLastRoadBlank = false;
    IsMapStop = false;
    FightWithBoss = false;
    CurrentBoss = nullptr;
    ShowMode = false;
    BossLevel = 0;
    WaitForSuperMode = false;
    posOffY = 0;
}

void KXMapLayer::initBoxFree() {
    for (int type = 0; type < kBoxTypeCount; ++type) {
        BoxList* pool = BoxList::create();
        pool->retain();
        boxFreeArray[type] = pool;
        for (int i = 0; i < boxFreeCountTable[type]; ++i)
            if (KXBox* box = KXBox::createBox(type)) pool->append(box);
    }
}

void KXMapLayer::initRoadSpriteFree() {
    for (int index = 0; index < kRoadSpriteCount; ++index) {
        SpriteList* pool = SpriteList::create();
        pool->retain();
        roadSpriteFreeArray[index] = pool;
        for (int i = 0; i < roadTileTable[static_cast<std::size_t>(index)].poolCount; ++i) {
            stage::Sprite* tile = stage::Sprite::createWithSpriteFrameName(KXRoad::getRoadSpriteName(index));
            if (tile == nullptr) break;
            tile->setTag(index);
            pool->append(tile);
        }
    }
}

void KXMapLayer::initHolders() {
    stage::Layer* background = stage::Layer::create();
    addChild(background, kBackgroundHolder, kBackgroundHolder);
    stage::Layer* world = stage::Layer::create();
    addChild(world, kWorldHolder, kWorldHolder);
    WorldHolder = world;
    stage::Layer* effects = stage::Layer::create();
    addChild(effects, kEffectHolder, kEffectHolder);
    addChild(stage::LayerColor::create(stage::Color4B{0, 0, 0, 0}), kDimmingOverlay, kDimmingOverlay);

    BoxBatchNode = stage::Layer::create();
    world->addChild(BoxBatchNode);
    MapBgLayer = ZQMapBgLayer::create();
    background->addChild(MapBgLayer);
    initEffectPictures(effects);
}

void KXMapLayer::initEffectPictures(stage::Node* holder) {
    const stage::Size window = stage::Director::get().getWinSize();
    const stage::Vec2 centre(window.width / 2, window.height / 2);
    auto hidden = [holder](stage::Sprite* sprite, const stage::Vec2& at, int z) {
        if (sprite == nullptr) return sprite;
        sprite->setPosition(at);
        sprite->setVisible(false);
        holder->addChild(sprite, z);
        return sprite;
    };
    skySprite = hidden(stage::Sprite::create("sky_bg.png"), centre, kSkyZ);
    if (skySprite != nullptr) skySprite->setScaleX(kWideScale);
    sceneEffectSprite =
        hidden(stage::Sprite::createWithSpriteFrameName("eff_scene.png"), centre, kSceneFlashZ);
    if (sceneEffectSprite != nullptr) sceneEffectSprite->setScaleX(kWideScale);
    goldAreaSprite =
        hidden(stage::Sprite::create("game/ydao_mdpm.png"), kGoldAreaSignPosition, kGoldAreaSignZ);
}

// --- frame -------------------------------------------------------------------

void KXMapLayer::update(float dt) {
    // The tutorial may call it directly; there is nothing to move before the build.
    if (!built) return;
    updateHorizontalPosition(dt);
    const float gap = updateMoveGapWithHeroState(dt);
    // From a boss's fall to the return from the gold area no distance counts: the
    // return sets it to where the stage began, and in a black-hole run (a stage
    // every 320 points) the next boss would otherwise come during the wait and be
    // swept away by the gold area's clearing, leaving the fight without a boss.
    if (!FightWithBoss && !WaitForSuperMode && !SuperMode && !isSuperModeRunning()) Length += gap;
    moveBoxesWithMap(dt, gap);
    leftLine -= gap;
    updateForRemoveBox(dt);
    updateTransferArray(gap);
    buildAhead();
    // The cap follows the frame's scroll, so one frame may run at the boosted speed.
    if (Speed >= kMaxSpeed) Speed = kMaxSpeed;
    if (MapBgLayer != nullptr) MapBgLayer->updateForMove(updateMoveGapWithHeroState(dt));
    updateMapLevel();
}

void KXMapLayer::moveBoxesWithMap(float dt, float gap) {
    for (KXBox* box : *BoxArray)
        if (box->shouldBeMoveWithMap()) moveWithRoad(box, dt, gap);
}

void KXMapLayer::moveWithRoad(KXBox* object, float dt, float gap) {
    object->setPositionX(object->getPositionX() - (dt * kSpeedScaleUnit * object->getSpeedScale() + gap));
}

void KXMapLayer::buildAhead() {
    const float width = windowWidth();
    int stalled = 0;
    while (leftLine <= width) {
        const float before = leftLine;
        layNextPiece();
        stalled = leftLine == before ? stalled + 1 : 0;
        // A row of no blocks lays nothing now and then; nothing for this long means
        // the road cannot be laid at all (its pictures are missing): give up the frame.
        if (stalled < kMaxStalledTurns) continue;
        if (!reportedStalledBuild)
            STAGE_LOG_ERROR(kTag, "the road cannot be laid: no piece advances the build edge");
        reportedStalledBuild = true;
        return;
    }
}

void KXMapLayer::layNextPiece() {
    if (ShowMode) return createBaseMap(-1);
    if (SuperMode) return addGoldRoad(true);
    if (FightWithBoss) return addBossFightRoad();
    if (WaitForSuperMode) {
        createRoad(ROAD_PIECE_GAP);
        return;
    }
    KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if (hero != nullptr && hero->getIsInCar()) return createBoxOnRoad(createCarRoad());
    if (hero != nullptr && hero->getIsInPlane()) return createRoadAndEnemyWhenPlane();
    if (hero != nullptr && hero->isCanBeControl() && draw() > 0.7) return createBoxRoad();
    createBoxOnRoad(createRoad(-1));
}

void KXMapLayer::updateMapLevel() {
    const int before = BossLevel;
    const int stageNumber = static_cast<int>(Length / 20 * 20 / stageLength());
    BossLevel = stageNumber;
    MapLevel = std::min(stageNumber, kTopMapLevel);
    if (BossLevel > before) startBossStage();
}

void KXMapLayer::startBossStage() {
    if (KXRoad* road = createCoinRoadWithName("BOSS"))
        createBoss(
            stage::Vec2(road->getPositionX() - kBossBesideRoadX, static_cast<float>(road->getHightLine())));
    if (KXRoad* road = createCoinRoadWithName("ROAD"))
        createBossFriend(
            stage::Vec2(road->getPositionX() - kBossBesideRoadX, static_cast<float>(road->getHightLine())));
    shake(kBossEntranceShake);
    if (KXGameHud* hud = runHud()) hud->showBossFight();
}

// --- speed -------------------------------------------------------------------

float KXMapLayer::getMoveGap(float dt) {
    return Speed * dt;
}

float KXMapLayer::getMoveGapScaleWithHeroState() {
    if (IsMapStop) return kStill;
    const KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if (hero == nullptr) return kOtherFactor;
    const int state = hero->getActorState();
    if (hero->getIsOnBlock() || state == HERO_DIZZY || state == HERO_FROZEN) return kStill;
    if (hero->getIsInCar()) return kCarFactor;
    if (hero->getIsInPlane()) return kPlaneFactor;
    switch (state) {
        case HERO_STAND:
            return kStill;
        case HERO_ATTACK:
            return attackFactor(hero->getAttackState());
        case HERO_JUMP:
        case HERO_RUN:
            return kRunFactor;
        default:
            return kOtherFactor;
    }
}

float KXMapLayer::updateMoveGapWithHeroState(float dt) {
    return getMoveGap(dt) * getMoveGapScaleWithHeroState();
}

void KXMapLayer::extraSpeed(float duration, int amount) {
    if (getActionByTag(kSpeedBoostActionTag) != nullptr) extraSpeedCallBack();
    SpeedExtra = static_cast<float>(amount);
    Speed += SpeedExtra;
    stage::Action* boost = stage::Sequence::create(stage::DelayTime::create(duration),
                                                   stage::CallFunc::create([this] { extraSpeedCallBack(); }));
    boost->setTag(kSpeedBoostActionTag);
    runAction(boost);
}

void KXMapLayer::extraSpeedCallBack() {
    stopActionByTag(kSpeedBoostActionTag);
    // A boost the cap cut short leaves the speed below where it started.
    Speed -= SpeedExtra;
    SpeedExtra = 0;
}

// --- camera ------------------------------------------------------------------

void KXMapLayer::updateHorizontalPosition(float /*dt*/) {
    stage::Node* world = worldHolder();
    if (world == nullptr) return;
    if (SuperMode) {
        world->setPositionY(0);
        return;
    }
    const KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if (hero == nullptr) return;
    const float heroY = hero->getPositionY();
    const float above = heroY - kFollowFromY;
    const bool follow =
        (!hero->getIsOnLand() && above > 0) || hero->getIsInPlane() || hero->getIsInBigSkill();
    if (!follow) return;
    // The map is added without a tag, so the base is the engine's "no tag", −1.
    calculatePos(world, kFollowShare * above + posOffY, static_cast<float>(getTag()));
    if (MapBgLayer != nullptr) MapBgLayer->updateHorizontalPosition(above, posOffY);
    if (hero->getIsInPlane()) return;
    const float high = heroY - kZoomFromY;
    if (high > 0 && high < kZoomRange) setScale(1 - kZoomPerPoint * high);
}

void KXMapLayer::calculatePos(stage::Node* node, float offset, float base) {
    node->setPositionY(base - offset);
}

void KXMapLayer::planeFlyToSky(int speed) {
    FlyToSkySpeed = speed;
    KXGameSound::sharedEngine()->playEffectById(SOUND_MUSIC_PLANE, true, false);
    unschedule(&KXMapLayer::updateForPosOffYMinus);
    schedule(&KXMapLayer::updateForPosOffYAdd, kEveryFrame);
}

void KXMapLayer::planeLandOnRoad(int speed) {
    FlyToSkySpeed = speed;
    KXGameSound::sharedEngine()->playBackgroundMusic();
    unschedule(&KXMapLayer::updateForPosOffYAdd);
    schedule(&KXMapLayer::updateForPosOffYMinus, kEveryFrame);
}

// The lift moves by whole steps per frame, whatever the frame's length.
void KXMapLayer::updateForPosOffYAdd(float /*dt*/) {
    posOffY += static_cast<float>(FlyToSkySpeed);
    if (posOffY < kMaxLift) return;
    posOffY = kMaxLift;
    unschedule(&KXMapLayer::updateForPosOffYAdd);
}

void KXMapLayer::updateForPosOffYMinus(float /*dt*/) {
    posOffY -= static_cast<float>(FlyToSkySpeed);
    if (posOffY > 0) return;
    posOffY = 0;
    unschedule(&KXMapLayer::updateForPosOffYMinus);
}

void KXMapLayer::shake(float duration) {
    if (isShaking) return;
    isShaking = true;
    setScale(kShakeScale);
    runAction(stage::Sequence::create(ShakeAction::create(duration, kShakeStrength),
                                      stage::CallFunc::create([this] { resetShake(); })));
}

void KXMapLayer::resetShake() {
    setScale(1.0f);
    setPosition(stage::Vec2(0, 0));
    isShaking = false;
}

// --- Object Pool ---------------------------------------------------------------

KXBox* KXMapLayer::createBoxWithType(int type) {
    if (isPooledKind(type) && KXBox::isShouldInFreeArray(type)) {
        BoxList* pool = boxFreeArray[type];
        for (KXBox* box : *pool) {
            if (box->getType() != type) continue;
            // Into the live list before the pool lets go of it.
            BoxArray->append(box);
            pool->remove(box);
            return box;
        }
    }
    KXBox* box = KXBox::createBox(type);
    if (box != nullptr) BoxArray->append(box);
    return box;
}

// Every box leaving play comes through here, whichever way it leaves, so nothing
// of its last life comes back with its next builder (the box says what it loses,
// prepareForPool). Road pieces are never taken out of a pool again (every
// segment is built new), so they are released with their tiles instead.
void KXMapLayer::recycleBox(KXBox* box) {
    if (isRoadPiece(box->getType()) || !isPooledKind(box->getType()) || !box->isShouldInFreeArray()) {
        box->removeFromParent(true);
        return;
    }
    box->removeFromParent(false);
    box->prepareForPool();
    boxFreeArray[box->getType()]->append(box);
}

void KXMapLayer::updateForRemoveBox(float /*dt*/) {
    std::vector<KXBox*> leaving;
    for (KXBox* box : *BoxArray)
        if (box->shouldBeRecycle()) leaving.push_back(box);
    for (KXBox* box : leaving) {
        // Pooled kinds go to their pool first, so the pool holds them before the
        // live list lets go; a road piece is released there and the list drops
        // its last reference.
        recycleBox(box);
        BoxArray->remove(box);
    }
}

void KXMapLayer::resetLeftLine() {
    for (const stage::RefPtr<KXBox>& box : BoxArray->snapshot())
        recycleBox(box.get());
    BoxArray->removeAll();
    leftLine = 0;
    BoxTransferArray->removeAll();
    for (const stage::RefPtr<KXNpc>& npc : NpcArray->snapshot()) {
        clearBulletBind(npc.get());
        npc->setIsRemove(true);
        npc->removeFromParent(true);
        // The boss bar reads the current boss: it must not outlive the enemy.
        if (CurrentBoss == npc.get()) CurrentBoss = nullptr;
    }
    NpcArray->removeAll();
}

KXMapLayer::BoxList* KXMapLayer::getBoxFreeArray(int type) const {
    return isPooledKind(type) ? boxFreeArray[type] : nullptr;
}

KXMapLayer::SpriteList* KXMapLayer::getRoadSpriteFreeArray(int index) const {
    return index >= 0 && index < kRoadSpriteCount ? roadSpriteFreeArray[index] : nullptr;
}

stage::Sprite* KXMapLayer::takeRoadSprite(int index) {
    SpriteList* pool = getRoadSpriteFreeArray(index);
    if (pool == nullptr || pool->empty()) return nullptr;
    stage::Sprite* tile = pool->first();
    // The caller adopts it as a child before the frame's drain.
    tile->retain();
    tile->autorelease();
    pool->removeAt(0);
    return tile;
}

// --- deferred placement ------------------------------------------------------

void KXMapLayer::addNodeToTransfer(const stage::Vec2& pos, float z, int type) {
    stage::Node* node = stage::Node::create();
    node->setPosition(pos);
    node->setTag(type);
    node->setLocalZOrder(static_cast<int>(z));
    BoxTransferArray->append(node);
}

void KXMapLayer::updateTransferArray(float gap) {
    std::vector<stage::Node*> due;
    for (stage::Node* node : *BoxTransferArray) {
        node->setPositionX(node->getPositionX() - gap);
        if (node->getPositionX() < kBuildPlaceholderBelowX) due.push_back(node);
    }
    for (stage::Node* node : due) {
        transferNodeToBoxArray(node);
        BoxTransferArray->remove(node);
    }
}

void KXMapLayer::transferNodeToBoxArray(stage::Node* node) {
    KXBox* box = createBoxWithType(node->getTag());
    if (box == nullptr) return;
    box->setPosition(node->getPosition());
    BoxBatchNode->addChild(box, node->getLocalZOrder());
}

// --- freezing and effects ------------------------------------------------------

void KXMapLayer::pause() {
    forEverythingOnMap(&stage::Node::pauseTimersAndActions);
}

void KXMapLayer::resume() {
    forEverythingOnMap(&stage::Node::resumeTimersAndActions);
}

void KXMapLayer::forEverythingOnMap(void (stage::Node::*step)()) {
    (this->*step)();
    for (KXBox* box : *BoxArray)
        (box->*step)();
    for (KXNpc* npc : *NpcArray)
        (npc->*step)();
    for (KXBox* shot : *BulletArray)
        (shot->*step)();
}

void KXMapLayer::removeSelfCallBack(stage::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}

void KXMapLayer::showEffect(const stage::Vec2& pos, int kind) {
    if (KXEffectLayer* effects = runEffects()) effects->playAnimateForBomb(pos, kind);
}
