/*
 * Produces random numbers from a 48-bit state, or from a queue of scripted draws while that has
 * entries. `next` and `nextUnit` both go through `draw`, so each call uses up exactly one scripted
 * entry or one step of the state.
 */
#include "stage/platform/GameRandom.h"

#include <cmath>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"

namespace stage {

namespace {

constexpr const char* kTag = "random";
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kStateMask = (1ULL << 48) - 1;
constexpr double kOutputScale = 2147483648.0;  // 2^31

}  // namespace

GameRandom& GameRandom::get() {
    return LazySingleton<GameRandom>::get();
}

void GameRandom::reset() {
    get() = GameRandom();  // in place, so references taken before stay valid
}

void GameRandom::seed(long seedValue) {
    // Seed 1 gives the state 0x1330E; bits above the low 32 have no effect.
    const auto low32 = static_cast<std::uint64_t>(seedValue) & 0xFFFFFFFFULL;
    state_ = ((low32 << 16) | 0x330E) & kStateMask;
}

GameRandom::Scripted GameRandom::draw() {
    if (!script_.empty()) {
        Scripted scripted = script_.front();
        script_.pop_front();
        return scripted;
    }
    // Unsigned overflow wraps at 2^64, which leaves the low 48 bits exact for the mask.
    state_ = (kMultiplier * state_ + kIncrement) & kStateMask;
    return {static_cast<long>(state_ >> 17), std::nullopt};
}

long GameRandom::next() {
    return draw().output;
}

double GameRandom::nextUnit() {
    const Scripted drawn = draw();
    if (drawn.unit) return *drawn.unit;
    return static_cast<double>(drawn.output) / kOutputScale;
}

void GameRandom::pushScripted(long output) {
    if (output < 0 || output >= kOutputRange) {
        STAGE_LOG_WARN(kTag, "scripted output %ld is outside 0..2^31-1; clamped", output);
        output = output < 0 ? 0 : kOutputRange - 1;
    }
    script_.push_back({output, std::nullopt});
}

void GameRandom::pushScriptedUnit(double r) {
    // Written as a negation so that NaN fails too; it ends up as 0.
    if (!(r >= 0.0 && r < 1.0)) {
        STAGE_LOG_WARN(kTag, "scripted unit %g is outside [0, 1); clamped", r);
        r = r >= 1.0 ? static_cast<double>(kOutputRange - 1) / kOutputScale : 0.0;
    }
    // 0.5 queues the output 1073741824. The unit is stored beside it because the floor can lose
    // digits of `r`.
    const auto output = static_cast<long>(std::floor(r * kOutputScale));
    script_.push_back({output, r});
}

}  // namespace stage
