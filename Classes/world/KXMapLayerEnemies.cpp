// The level's enemies: monsters on new segments and flying in, the warned enemy
// plane, the stage boss with its escorts and the slow motion after its defeat.

#include "actors/KXNpc.h"
#include "world/KXMapLayer.h"
#include "world/KXRoad.h"

namespace {

constexpr int kWorldHolder = 1;
constexpr int kNpcZ = 100;
constexpr float kNpcSpeedScale = 0.2f;

}  // namespace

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
    if (stage::Node* world = getChildByTag(kWorldHolder)) world->addChild(npc, kNpcZ);
    return npc;
}

void KXMapLayer::removeNpc(stage::Node* npc) {
    if (npc == nullptr) return;
    npc->removeFromParent(true);
    NpcArray->remove(static_cast<KXNpc*>(npc));
}

void KXMapLayer::createNpcOnRoad(KXRoad* /*road*/) {}

void KXMapLayer::updateNpcCreate(float /*dt*/) {}

KXNpc* KXMapLayer::createBoss(const stage::Vec2& /*pos*/) {
    return nullptr;
}

void KXMapLayer::createBossFriend(const stage::Vec2& /*pos*/) {}

void KXMapLayer::updateNpcArray(float /*dt*/) {}

void KXMapLayer::slowTheTime() {}

void KXMapLayer::renewTheTime() {}

void KXMapLayer::showFightOverBossEffect() {}

void KXMapLayer::showFightOverBossEffectCallBack() {}

void KXMapLayer::showSpecialHit(const stage::Vec2& /*pos*/) {}

void KXMapLayer::showLightPre(const stage::Vec2& /*pos*/) {}

void KXMapLayer::showLightPreCallBack(stage::Node* /*node*/) {}
