#include "world/KXMapLayer.h"

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "stage/actions/Actions.h"
#include "world/KXControlLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXSharedJsonData.h"
#include "world/ZQMapBgLayer.h"

namespace {

constexpr float kStartSpeed = 600;
constexpr float kMaxSpeed = 1000;
constexpr int kSpeedBoostActionTag = 9;

// Holders of the map's children: their tag is their z-order.
constexpr int kBackgroundHolder = 0;
constexpr int kWorldHolder = 1;
constexpr int kEffectHolder = 99;
constexpr int kDimmingOverlay = 100;

// The super-mode boss waits out of sight, behind the world, until the gold area.
constexpr int kSuperModeBossType = 9;  // NPC_BOSS1_KING
constexpr stage::Vec2 kSuperModeBossPosition(1100, 500);
constexpr int kSuperModeBossZ = -100;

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

KXActor* runHero() {
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    return control == nullptr ? nullptr : control->getActor();
}

}  // namespace

KXMapLayer* KXMapLayer::create() {
    return stage::createObject<KXMapLayer>();
}

KXMapLayer::~KXMapLayer() {
    if (BoxTransferArray != nullptr) BoxTransferArray->release();
    if (NpcArray != nullptr) NpcArray->release();
}

bool KXMapLayer::init() {
    return stage::Layer::init();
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
    IsMapStop = false;
    FightWithBoss = false;
    CurrentBoss = nullptr;
    ShowMode = false;
    BossLevel = 0;
    WaitForSuperMode = false;
    posOffY = 0;
}

void KXMapLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
    // Entered once per run; a later entry (none is expected) must not build twice.
    if (built) return;
    built = true;

    BoxTransferArray = stage::RefList<stage::Node>::create();
    if (BoxTransferArray != nullptr) BoxTransferArray->retain();
    NpcArray = stage::RefList<KXNpc>::create();
    if (NpcArray != nullptr) NpcArray->retain();
    initValues();
    initHolders();
    // The coin glyphs are read now, before the first glyph is laid.
    KXSharedJsonData::sharedJsonData();
    initSuperModeBoss();
    scheduleUpdate();
}

void KXMapLayer::initHolders() {
    stage::Layer* background = stage::Layer::create();
    addChild(background, kBackgroundHolder, kBackgroundHolder);
    stage::Layer* world = stage::Layer::create();
    addChild(world, kWorldHolder, kWorldHolder);
    addChild(stage::Layer::create(), kEffectHolder, kEffectHolder);
    addChild(stage::LayerColor::create(stage::Color4B(0, 0, 0, 0)), kDimmingOverlay, kDimmingOverlay);

    BoxBatchNode = stage::Layer::create();
    if (world != nullptr) world->addChild(BoxBatchNode);
    MapBgLayer = ZQMapBgLayer::create();
    if (background != nullptr) background->addChild(MapBgLayer);
}

void KXMapLayer::initSuperModeBoss() {
    SuperModeBoss = KXNpc::createNpc(kSuperModeBossType);
    if (SuperModeBoss == nullptr) return;
    SuperModeBoss->setPosition(kSuperModeBossPosition);
    if (stage::Node* world = getChildByTag(kWorldHolder)) world->addChild(SuperModeBoss, kSuperModeBossZ);
    SuperModeBoss->setVisible(false);
    SuperModeBoss->pauseTimersAndActions();
}

void KXMapLayer::update(float dt) {
    const float gap = updateMoveGapWithHeroState(dt);
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    const bool inSuperMode = control != nullptr && control->getIsInSuperMode();
    if (!FightWithBoss && !inSuperMode) Length += gap;
    // The cap follows the frame's scroll, so one frame may run at the boosted speed.
    if (Speed >= kMaxSpeed) Speed = kMaxSpeed;
    if (MapBgLayer != nullptr) MapBgLayer->updateForMove(updateMoveGapWithHeroState(dt));
}

float KXMapLayer::getMoveGap(float dt) {
    return Speed * dt;
}

float KXMapLayer::getMoveGapScaleWithHeroState() {
    if (IsMapStop) return kStill;
    const KXActor* hero = runHero();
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

void KXMapLayer::showGoldArea() {
    record.add("showGoldArea");
    if (SuperModeBoss == nullptr) return;
    SuperModeBoss->setVisible(true);
    SuperModeBoss->resumeTimersAndActions();
}

void KXMapLayer::hideSuperModeBoss() {
    record.add("hideSuperModeBoss");
}
