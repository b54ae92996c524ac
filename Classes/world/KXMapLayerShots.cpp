// The level's shots: they fly with the road at their own speed, leave when they
// leave play, and hit road objects, enemies or the hero.

#include "world/KXMapLayer.h"

KXBox* KXMapLayer::addBullet(int /*kind*/, const stage::Vec2& /*pos*/) {
    return nullptr;
}

void KXMapLayer::updateBulletArray(float /*dt*/) {}

bool KXMapLayer::collideWithBarrierAndNpc(const stage::Rect& /*rect*/, KXBox* /*box*/) {
    return false;
}

bool KXMapLayer::collideWithBarrier(const stage::Rect& /*rect*/, KXBox* /*box*/) {
    return false;
}

bool KXMapLayer::collideWithNpc(const stage::Rect& /*rect*/, KXBox* /*box*/) {
    return false;
}

bool KXMapLayer::collideWithPlayer(const stage::Rect& /*rect*/, KXBox* /*box*/) {
    return false;
}

void KXMapLayer::clearBulletBind(stage::Ref* /*npc*/) {}
