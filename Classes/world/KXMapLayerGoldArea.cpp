// The gold area after a beaten boss: the announcing particles, the entrance, the
// super-mode boss with its taunts and the return to a normal road.

#include "actors/KXNpc.h"
#include "world/KXMapLayer.h"

namespace {

constexpr int kWorldHolder = 1;
// The super-mode boss waits out of sight, behind the world, until the gold area.
constexpr int kSuperModeBossType = 9;  // NPC_BOSS1_KING
constexpr stage::Vec2 kSuperModeBossPosition(1100, 500);
constexpr int kSuperModeBossZ = -100;

}  // namespace

void KXMapLayer::initGoldPreEffect() {}

void KXMapLayer::initSuperModeBoss() {
    SuperModeBoss = KXNpc::createNpc(kSuperModeBossType);
    if (SuperModeBoss == nullptr) return;
    SuperModeBoss->setPosition(kSuperModeBossPosition);
    if (stage::Node* world = getChildByTag(kWorldHolder)) world->addChild(SuperModeBoss, kSuperModeBossZ);
    SuperModeBoss->setVisible(false);
    SuperModeBoss->pauseTimersAndActions();
}

void KXMapLayer::initWords() {}

void KXMapLayer::showGoldPreEffect() {}

void KXMapLayer::hideGoldPreEffect() {}

void KXMapLayer::showGoldArea() {
    record.add("showGoldArea");
    if (SuperModeBoss == nullptr) return;
    SuperModeBoss->setVisible(true);
    SuperModeBoss->resumeTimersAndActions();
}

void KXMapLayer::showGoldAreaCallBack() {}

void KXMapLayer::showSuperModeBoss() {}

void KXMapLayer::updateForShowWords(float /*dt*/) {}

void KXMapLayer::showWords() {}

void KXMapLayer::hideSuperModeBoss() {
    record.add("hideSuperModeBoss");
}

void KXMapLayer::hideSuperModeBossCallBack() {}

void KXMapLayer::fromGoldAreaBackToNormalRoad() {}
