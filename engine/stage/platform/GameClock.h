#pragma once
// The wall and local clock the game sees. The real clock by default; fixed for
// the host's --clock and for tests, then moved only by `advance`, so a run that
// reads the day or the second of the day is reproducible.

#include <cstdint>
#include <ctime>

namespace stage {

class GameClock {
public:
    static GameClock& get();
    // Back to the real clock.
    static void reset() { get().useSystem(); }

    // Seconds since the epoch (what time(NULL) gives).
    std::time_t now() const;
    // Local calendar of now() (the process time zone, TZ).
    std::tm localTime() const;
    int dayOfYear() const;    // 0 .. 365
    int secondOfDay() const;  // h·3600 + m·60 + s
    // Monotonic milliseconds; on a fixed clock the start plus the advanced time, in ms since the epoch.
    std::int64_t milliseconds() const;

    // From now on: start + the seconds advanced since.
    void setFixed(std::time_t start);
    // Moves a fixed clock; ignored by the real one (the host calls it every frame either way).
    void advance(double seconds);
    void useSystem();
    bool isFixed() const { return fixed_; }

private:
    // Advanced time in whole microseconds: 70 frames of 1/70 s add up to exactly one second.
    std::int64_t advancedMicroseconds() const;

    bool fixed_ = false;
    std::time_t start_ = 0;
    double advanced_ = 0;
    double compensation_ = 0;
};

}  // namespace stage
