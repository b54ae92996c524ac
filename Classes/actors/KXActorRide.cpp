#include "actors/KXActor.h"

void KXActor::inCar(float /*seconds*/, KXBox* /*box*/) {}

void KXActor::inCarPreviousCallBack() {}

void KXActor::inCarCallBack() {}

void KXActor::carJump() {}

void KXActor::carSpeedUp() {}

void KXActor::inPlane(float /*seconds*/, KXBox* /*box*/) {}

void KXActor::inPlanePreviousCallBack() {}

void KXActor::inPlaneCallBack() {}

void KXActor::updateForShotInPlane(float /*dt*/) {}
