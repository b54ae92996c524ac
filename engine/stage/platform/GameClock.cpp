/*
 * Serves the time either from the system or from a fixed start plus the seconds passed to
 * `advance`. The calendar methods build on `now`, so they follow whichever mode is active. On a
 * fixed clock, seconds and milliseconds both derive from the same rounded microsecond count, which
 * keeps them in step.
 */
#include "stage/platform/GameClock.h"

#include <chrono>
#include <cmath>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"

namespace stage {

namespace {

constexpr const char* kTag = "clock";

// Division truncates toward zero, so negative remainders need one less: -1500000 / 1000000 gives
// -1, corrected to -2.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

}  // namespace

GameClock& GameClock::get() {
    return LazySingleton<GameClock>::get();
}

std::int64_t GameClock::advancedMicroseconds() const {
    // Rounding absorbs tiny errors in the sum: 0.9999999999 s counts as 1000000, not 999999.
    return std::llround(advanced_ * 1e6);
}

std::time_t GameClock::now() const {
    if (!fixed_) return std::time(nullptr);
    return start_ + static_cast<std::time_t>(floorDivide(advancedMicroseconds(), 1000000));
}

std::tm GameClock::localTime() const {
    const std::time_t seconds = now();
    std::tm calendar{};
    if (!localtime_r(&seconds, &calendar)) {
        STAGE_LOG_ERROR(kTag, "no local calendar for time %lld; using the epoch",
                        static_cast<long long>(seconds));
        const std::time_t epoch = 0;
        std::tm fallback{};
        if (localtime_r(&epoch, &fallback)) return fallback;
        return std::tm{};
    }
    return calendar;
}

int GameClock::dayOfYear() const {
    return localTime().tm_yday;
}

int GameClock::secondOfDay() const {
    // Read once, so hour, minute and second belong to the same instant.
    const std::tm calendar = localTime();
    return calendar.tm_hour * 3600 + calendar.tm_min * 60 + calendar.tm_sec;
}

std::int64_t GameClock::milliseconds() const {
    if (!fixed_) {
        // The steady clock has no calendar origin; only differences between its readings mean
        // something.
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    }
    return static_cast<std::int64_t>(start_) * 1000 + floorDivide(advancedMicroseconds(), 1000);
}

void GameClock::setFixed(std::time_t start) {
    fixed_ = true;
    start_ = start;
    advanced_ = 0;
    // A leftover correction would otherwise leak into the first advance of the new run.
    compensation_ = 0;
}

void GameClock::advance(double seconds) {
    if (!fixed_) return;
    // One NaN or infinity would stay in the sum for good.
    if (!std::isfinite(seconds)) {
        STAGE_LOG_WARN(kTag, "clock advance by %g ignored", seconds);
        return;
    }
    // Compensated sum: a day of 1/70 s frames still lands on whole seconds.
    const double corrected = seconds - compensation_;
    const double sum = advanced_ + corrected;
    // What the sum really gained minus what it should have gained; the next call subtracts this
    // rounding error.
    compensation_ = (sum - advanced_) - corrected;
    advanced_ = sum;
}

void GameClock::useSystem() {
    fixed_ = false;
    start_ = 0;
    advanced_ = 0;
    compensation_ = 0;
}

}  // namespace stage
