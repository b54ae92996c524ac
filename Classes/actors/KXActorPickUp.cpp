#include "actors/KXActor.h"

bool KXActor::collideWithGift(KXBox* /*object*/) {
    return false;
}

void KXActor::fly(float seconds, bool force) {
    record.add("fly", {seconds, force ? 1.0 : 0.0});
}

void KXActor::flyPreviousCallBack() {}

void KXActor::flyCallBack() {}

void KXActor::huge(float /*seconds*/) {}

void KXActor::hugePreviousCallBack() {}

void KXActor::hugeCallBack() {}

void KXActor::autoCoin(float /*seconds*/) {}

void KXActor::autoCoinCallBack() {}

void KXActor::autoCoinGet(KXBox* /*object*/) {}
