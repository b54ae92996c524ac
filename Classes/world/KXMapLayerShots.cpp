// The level's shots: they fly with the road at their own speed, leave when they
// leave play, and hit road objects, enemies or the hero.

#include <vector>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "stage/base/Log.h"
#include "world/KXBox.h"
#include "world/KXBoxTable.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerFightTables.h"

namespace {

// A shot whose enemy left play flies on to where it was.
constexpr float kReleasedShotSpeed = 350;

bool isShotKind(int kind) {
    return kind >= kFirstBulletType && kind <= kLastBulletType;
}

// A node's position carried into another node's parent space.
stage::Vec2 positionSeenFrom(const stage::Node* node, const stage::Node* viewer) {
    const stage::Node* from = node->getParent();
    const stage::Vec2 world =
        from != nullptr ? from->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const stage::Node* to = viewer->getParent();
    return to != nullptr ? to->convertToNodeSpace(world) : world;
}

}  // namespace

// Shots are made new; the kind's own settings (aim, attack) come with it, the
// flight from the caller.
KXBox* KXMapLayer::addBullet(int kind, const stage::Vec2& pos) {
    if (!isShotKind(kind)) {
        STAGE_LOG_WARN("map", "addBullet: %d is no shot kind", kind);
        return nullptr;
    }
    KXBox* shot = KXBox::createBox(kind);
    if (shot == nullptr || BoxBatchNode == nullptr) return nullptr;
    shot->setPosition(pos);
    BoxBatchNode->addChild(shot, kShotZ);
    BulletArray->append(shot);
    shot->setSpeedScale(bulletSpeedScaleTable[static_cast<std::size_t>(kind - kFirstBulletType)].speedScale);
    return shot;
}

void KXMapLayer::updateBulletArray(float dt) {
    const float gap = updateMoveGapWithHeroState(dt);
    for (KXBox* shot : *BulletArray)
        if (shot->shouldBeMoveWithMap()) moveWithRoad(shot, dt, gap);

    std::vector<KXBox*> leaving;
    for (KXBox* shot : *BulletArray)
        if (shot->shouldBeRecycle()) leaving.push_back(shot);
    for (KXBox* shot : leaving) {
        shot->removeFromParent(true);
        BulletArray->remove(shot);
    }

    // A hit may add shots (they wait for the next frame) or end enemies, but only
    // the pass above takes shots out of the list: walk the shots there were.
    const std::size_t shots = BulletArray->count();
    for (std::size_t i = 0; i < shots; ++i) {
        KXBox* shot = BulletArray->at(i);
        if (shot->getAttackAim() == 0) {
            if (collideWithBarrierAndNpc(shot->boundingBox(), shot)) shot->showBombEffect(stage::Vec2());
        } else if (collideWithPlayer(shot->boundingBox(), shot)) {
            shot->remove();
        }
    }
}

// Without a box (the hero's attack frames) only whether an enemy is touched.
bool KXMapLayer::collideWithBarrierAndNpc(const stage::Rect& rect, KXBox* box) {
    if (box != nullptr && box->getIsCanHitBarrier() && collideWithBarrier(rect, box)) return true;
    return collideWithNpc(rect, box);
}

// The first breakable object in list order breaks, whatever the box.
bool KXMapLayer::collideWithBarrier(const stage::Rect& rect, KXBox* /*box*/) {
    KXBox* hit = nullptr;
    for (KXBox* object : *BoxArray)
        if (object->getIsCanBeDestroyed() && !object->getIsRemove() &&
            object->boundingBox().intersectsRect(rect)) {
            hit = object;
            break;
        }
    if (hit == nullptr) return false;
    hit->showBombEffect(stage::Vec2());
    hit->remove();
    return true;
}

// The first enemy in list order whose weak area is touched takes the box's attack.
bool KXMapLayer::collideWithNpc(const stage::Rect& rect, KXBox* box) {
    KXNpc* hit = nullptr;
    for (KXNpc* npc : *NpcArray)
        if (npc->getWeakRect().intersectsRect(rect)) {
            hit = npc;
            break;
        }
    if (hit == nullptr) return false;
    if (box != nullptr) hit->beHit(-box->getAttackValue(), true);
    return true;
}

bool KXMapLayer::collideWithPlayer(const stage::Rect& rect, KXBox* box) {
    KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if (box == nullptr || hero == nullptr || !rect.intersectsRect(hero->boundingBox())) return false;
    return hero->collideWithBullet(box);
}

// Every shot bound to the enemy lets go of it, so none reaches it after it left
// play (an enemy's own shots keep it as their owner); the hero's and the pet's
// homing shots fly on to where it was.
void KXMapLayer::clearBulletBind(stage::Ref* npc) {
    auto* node = dynamic_cast<stage::Node*>(npc);
    if (node == nullptr) return;
    for (KXBox* shot : *BulletArray) {
        if (shot->getAimNode() != node) continue;
        shot->setAimNode(nullptr);
        if (!isHeroSideShot(shot->getType())) continue;
        shot->bulletFly(positionSeenFrom(node, shot), kReleasedShotSpeed);
    }
}
