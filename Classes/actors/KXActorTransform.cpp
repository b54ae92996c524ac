#include "actors/KXActor.h"

namespace {

// A transformation lasts Power / 15 seconds.
constexpr float kPowerPerSecond = 15;

}  // namespace

const char* KXActor::getSuperManName(int type) {
    return type == 0 ? "boy1_bs" : nullptr;
}

bool KXActor::changeSuperMan() {
    return false;
}

void KXActor::changeSuperManOver() {}

void KXActor::updateForChangeTime(float /*dt*/) {}

float KXActor::getRemainChangeTimePercent() const {
    if (Power <= 0) return 0;
    return changeTimeLeft * 100 / (Power / kPowerPerSecond);
}

void KXActor::changeCallback() {}

void KXActor::changeToNomal() {}

void KXActor::changeToNormalCallBack() {}

float KXActor::getExtraArmatureScale() const {
    return IsSuperMan ? 0.1f : 0.0f;
}

void KXActor::gatherPowerStart() {
    record.add("gatherPowerStart");
    IsGatherPower = true;
}

void KXActor::gatherPowerStop() {
    record.add("gatherPowerStop");
    IsGatherPower = false;
}

void KXActor::initGatherPowerEffect() {}
