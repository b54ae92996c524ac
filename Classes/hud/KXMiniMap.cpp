/*
 * Keeps a clamped percentage and a gift rank, which showBox resets and openBox raises, and records
 * the calls.
 */
#include "hud/KXMiniMap.h"

#include <algorithm>

namespace {

constexpr float kEmpty = 0;
constexpr float kFull = 100;

}  // namespace

KXMiniMap* KXMiniMap::create() {
    return stage::createObject<KXMiniMap>();
}

void KXMiniMap::updatePowerBar(float delta) {
    record.add("updatePowerBar", {delta});
    percent = std::clamp(percent + delta, kEmpty, kFull);
}

void KXMiniMap::showBox() {
    giftRank = 0;
    record.add("showBox", {static_cast<double>(giftRank)});
}

void KXMiniMap::hideBox() {
    record.add("hideBox");
}

void KXMiniMap::openBox() {
    record.add("openBox", {static_cast<double>(giftRank)});
    ++giftRank;
    // Ranks 1 and 2 empty the bar for the next box; rank 3 leaves it at 100.
    percent = giftRank < kBoxCount ? kEmpty : kFull;
}
