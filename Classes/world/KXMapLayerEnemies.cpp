// The level's enemies: monsters on new segments and flying in, the warned enemy
// plane, the stage boss with its escorts and the slow motion after its defeat.

#include <algorithm>
#include <vector>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "app/KXGameSound.h"
#include "app/SoundId.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/core/Director.h"
#include "stage/media/Sprite.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerFightTables.h"
#include "world/KXRoad.h"
#include "world/ZQMapBgLayer.h"

namespace {

constexpr int kNpcZ = 100;
constexpr float kNpcSpeedScale = 0.2f;

// Monsters on a segment: one or two in its middle, sometimes one more at its left end.
constexpr float kNpcAboveStandLine = 50;
constexpr float kNpcSpacing = 50;
constexpr double kRightWayChance = 0.7;  // a draw above it walks right with the hero
constexpr double kExtraMonsterChance = 0.2;
constexpr float kExtraMonsterScale = 0.8f;

// Monsters flying in while the hero is stuck against an obstacle.
constexpr int kFlyInChanceBase = 7;  // random × 10 below BossLevel + this
constexpr double kPet2Below = 0.4;
constexpr double kPet1Below = 0.8;
constexpr float kFlyInX = 880;
constexpr float kPet2FlyInY = 300;
constexpr float kPet1FlyInY = 350;
constexpr float kBoss1MobFlyInY = 250;

// Bosses: twice the kind's hit points, once more for every 8 stages; up to 4 escorts.
constexpr int kBossHpFactor = 2;
constexpr int kStagesPerHpStep = 8;
constexpr int kMaxEscorts = 4;
constexpr int kEscortDrawRange = 10;
constexpr int kBaseRoadAfterBoss = 6;
constexpr int kMaxWinEffect = 7;

// The slow motion after a beaten boss, then star bursts in one chain of delays.
constexpr float kSlowTimeScale = 0.5f;
constexpr float kNormalTimeScale = 1.0f;
constexpr float kSlowSeconds = 0.5f;
constexpr float kBurstDelays[] = {0.2f, 0.3f, 0.4f};
constexpr int kFewestBursts = 2;
constexpr int kBurstSpread = 4;  // 2 to 5 bursts
constexpr float kBurstAreaWidth = 800;
constexpr float kBurstAreaHeight = 480;

// The warned enemy plane: a warning blinks at the plane's height, then it comes.
constexpr const char* kPlaneWarningFrame = "PPlane11.png";
constexpr float kWarningWait = 1.0f;
constexpr float kWarningFadeIn = 0.2f;
constexpr float kWarningFadeOut = 0.6f;
constexpr int kEnemyPlaneAttack = 1;
constexpr float kEnemyPlaneSpeedScale = 0.5f;
constexpr float kEnemyPlaneEffectDelay = 0.1f;

}  // namespace

// --- the enemy list --------------------------------------------------------------

KXNpc* KXMapLayer::createNpcWithType(int type) {
    KXNpc* npc = KXNpc::createNpc(type);
    if (npc != nullptr) NpcArray->append(npc);
    return npc;
}

KXNpc* KXMapLayer::addNpc(const stage::Vec2& pos, int type) {
    KXNpc* npc = createNpcWithType(type);
    if (npc == nullptr) return nullptr;
    npc->setPosition(pos);
    npc->setSpeedScale(kNpcSpeedScale);
    if (stage::Node* world = worldHolder()) world->addChild(npc, kNpcZ);
    return npc;
}

// Whatever still points at the enemy lets go of it before it goes: the shots and
// objects homing in on it, and the boss bar, which reads the current boss.
void KXMapLayer::removeNpc(stage::Node* npc) {
    if (npc == nullptr) return;
    const stage::RefPtr<stage::Node> keep(npc);
    clearBulletBind(npc);
    if (KXActor* hero = KXGameMediator::sharedMediator()->getActor()) hero->clearBoxBind(npc);
    if (CurrentBoss == npc) CurrentBoss = nullptr;
    npc->removeFromParent(true);
    NpcArray->remove(dynamic_cast<KXNpc*>(npc));
}

void KXMapLayer::createNpcOnRoad(KXRoad* road) {
    if (road == nullptr || FightWithBoss) return;
    if (isSuperModeRunning()) return;

    const int column = static_cast<int>(draw() * 100) % kMapNpcColumns;
    const int type = mapNpcTable[mapLevelRow()].npcTypeByColumn[column];
    int count = static_cast<int>(2 * draw() + 1);
    if (count > road->getRoadLength()) count = 1;

    const float left = road->getLeftPos().x;
    const float y = static_cast<float>(road->getHightLine()) + kNpcAboveStandLine;
    const float middle = left + road->getContentSize().width / 2;
    for (int i = 0; i < count; ++i) {
        KXNpc* npc = addNpc(stage::Vec2(middle + static_cast<float>(i - count / 2) * kNpcSpacing, y), type);
        if (draw() > kRightWayChance && npc != nullptr) npc->changeToRightWay();
    }
    if (draw() <= kExtraMonsterChance) return;
    if (KXNpc* npc = addNpc(stage::Vec2(left, y), type)) {
        npc->changeToRightWay();
        npc->setScale(kExtraMonsterScale);
    }
}

void KXMapLayer::updateNpcCreate(float /*dt*/) {
    if (FightWithBoss) return;
    if (isSuperModeRunning()) return;
    const KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if (hero == nullptr || !hero->getIsOnBlock()) return;
    if (draw() * 10 >= BossLevel + kFlyInChanceBase) return;

    const double r = draw();
    if (r < kPet2Below)
        addNpc(stage::Vec2(kFlyInX, kPet2FlyInY), NPC_PET2_MOB);
    else if (r < kPet1Below)
        addNpc(stage::Vec2(kFlyInX, kPet1FlyInY), NPC_PET1_MOB);
    else
        addNpc(stage::Vec2(kFlyInX, kBoss1MobFlyInY), NPC_BOSS1_MOB);
}

// --- bosses ----------------------------------------------------------------------------

int KXMapLayer::bossTypeOfStage(int stage) {
    const int cycle = static_cast<int>(bossTypeTable.size());
    return bossTypeTable[static_cast<std::size_t>((stage % cycle + cycle) % cycle)].npcType;
}

// The table value is still the npc's own: it was just created.
void KXMapLayer::raiseBossHp(KXNpc* npc) const {
    const int step = BossLevel / kStagesPerHpStep + 1;
    const int hp = kBossHpFactor * npc->getHp() * step;
    npc->setHpMax(hp);
    npc->setHp(hp);
}

KXNpc* KXMapLayer::createBoss(const stage::Vec2& pos) {
    const int type = bossTypeOfStage(BossLevel - 1);
    KXNpc* npc = addNpc(pos, type);
    if (npc == nullptr) return nullptr;
    raiseBossHp(npc);
    FightWithBoss = true;
    CurrentBoss = npc;
    if (MapBgLayer != nullptr) MapBgLayer->showEffectLayer(npc->getNpcType());
    if (KXGameHud* hud = runHud()) hud->showBossBlood(npc->getNpcType(), BossLevel / kStagesPerHpStep + 1);
    KXGameSound::sharedEngine()->playEffectById(SOUND_MUSIC_MENU, true, false);
    return npc;
}

void KXMapLayer::createBossFriend(const stage::Vec2& pos) {
    const int escorts = std::min(BossLevel / kStagesPerHpStep, kMaxEscorts);
    for (int i = 0; i < escorts; ++i) {
        const int type = bossTypeOfStage(static_cast<int>(BossLevel + draw() * kEscortDrawRange));
        if (KXNpc* npc = addNpc(pos, type)) raiseBossHp(npc);
    }
}

void KXMapLayer::updateNpcArray(float dt) {
    const float gap = updateMoveGapWithHeroState(dt);
    for (KXNpc* npc : *NpcArray)
        if (npc->shouldBeMoveWithMap()) moveWithRoad(npc, dt, gap);

    // Most frames nobody leaves, and an empty list costs nothing. The list still
    // holds each leaving enemy until the end, and nothing below adds or removes one.
    std::vector<KXNpc*> leaving;
    for (KXNpc* npc : *NpcArray)
        if (npc->shouldBeRecycle()) leaving.push_back(npc);
    bool bossBeaten = false;
    for (KXNpc* npc : leaving) {
        clearBulletBind(npc);
        npc->noParent();
        if (npc->getIsBoss() && npc == CurrentBoss) {
            endBossFight();
            bossBeaten = true;
        }
    }
    for (KXNpc* npc : leaving)
        NpcArray->remove(npc);
    if (bossBeaten) killEveryEnemy();
}

// The stage boss has left play: the level waits for the super mode.
void KXMapLayer::endBossFight() {
    FightWithBoss = false;
    CurrentBoss = nullptr;
    if (MapBgLayer != nullptr) MapBgLayer->hideEffectLayer();
    if (KXGameHud* hud = runHud()) hud->hideBossBlood();
    if (KXControlLayer* control = runControl()) control->resetTimeRemain();
    slowTheTime();
    // Protected as the fight ends; the hero's next update ends it unless a hit's protection is still running.
    if (KXActor* hero = KXGameMediator::sharedMediator()->getActor()) hero->setIsInProtected(true);
    createBaseMap(kBaseRoadAfterBoss);
    WaitForSuperMode = true;
    showGoldPreEffect();
    if (KXEffectLayer* effects = runEffects()) effects->showWinEffect(std::min(BossLevel, kMaxWinEffect));
}

// Escorts and monsters go down with their boss.
void KXMapLayer::killEveryEnemy() {
    for (const stage::RefPtr<KXNpc>& npc : NpcArray->snapshot())
        npc->updateHp(-npc->getHpMax());
}

// --- slow motion -------------------------------------------------------------------------

// The time scale slows everything of the run, this delay included: 0.5 s of game clock.
void KXMapLayer::slowTheTime() {
    stage::Director::get().getScheduler().setTimeScale(kSlowTimeScale);
    runAction(stage::Sequence::create(stage::DelayTime::create(kSlowSeconds),
                                      stage::CallFunc::create([this] { renewTheTime(); })));
}

void KXMapLayer::renewTheTime() {
    stage::Director::get().getScheduler().setTimeScale(kNormalTimeScale);
    showFightOverBossEffect();
}

// One chain: bursts at 0.2, 0.5 and 0.9 s.
void KXMapLayer::showFightOverBossEffect() {
    std::vector<stage::FiniteTimeAction*> steps;
    for (float delay : kBurstDelays) {
        steps.push_back(stage::DelayTime::create(delay));
        steps.push_back(stage::CallFunc::create([this] { showFightOverBossEffectCallBack(); }));
    }
    runAction(stage::Sequence::create(steps));
}

void KXMapLayer::showFightOverBossEffectCallBack() {
    KXEffectLayer* effects = runEffects();
    const auto bursts = static_cast<unsigned>(draw() * kBurstSpread + kFewestBursts);
    for (unsigned i = 0; i < bursts; ++i) {
        const auto x = static_cast<float>(draw() * kBurstAreaWidth);
        const auto y = static_cast<float>(draw() * kBurstAreaHeight);
        if (effects != nullptr) effects->playAnimateForBomb(stage::Vec2(x, y), PARTICLE_STAR_BOMB);
    }
}

// --- the warned enemy plane ------------------------------------------------------------

void KXMapLayer::showSpecialHit(const stage::Vec2& pos) {
    showLightPre(pos);
}

// The warning does not scroll: only the plane's height counts.
void KXMapLayer::showLightPre(const stage::Vec2& pos) {
    KXGameSound::sharedEngine()->playEffectById(SOUND_PLANE, false, false);
    stage::Sprite* warning = stage::Sprite::createWithSpriteFrameName(kPlaneWarningFrame);
    if (warning == nullptr || BoxBatchNode == nullptr) return;
    warning->setPosition(windowWidth() / 2, pos.y);
    warning->setOpacity(0);
    BoxBatchNode->addChild(warning);
    warning->runAction(stage::Sequence::create(
        stage::DelayTime::create(kWarningWait), stage::FadeIn::create(kWarningFadeIn),
        stage::FadeOut::create(kWarningFadeOut),
        stage::CallFuncN::create([this](stage::Node* node) { showLightPreCallBack(node); }),
        stage::CallFuncN::create([this](stage::Node* node) { removeSelfCallBack(node); })));
}

void KXMapLayer::showLightPreCallBack(stage::Node* node) {
    if (node == nullptr || BoxBatchNode == nullptr) return;
    // Made new, not from the pool, like every shot.
    KXBox* plane = KXBox::createBox(BOX_ENEMY_PLANE);
    if (plane == nullptr) return;
    plane->setAttackValue(kEnemyPlaneAttack);
    BoxBatchNode->addChild(plane, kShotZ);
    BulletArray->append(plane);
    plane->setPosition(windowWidth(), node->getPositionY());
    plane->setSpeedScale(kEnemyPlaneSpeedScale);
    plane->showSelfEffect(kEnemyPlaneEffectDelay);
}
