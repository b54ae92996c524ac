/*
 * Checks the game clock in its two modes: fixed, where time moves only through advance(), and
 * system, where it follows the real clock. The calendar values depend on the process time zone, so
 * the fixture switches TZ to UTC for each test and puts the old setting back afterwards. Tests set
 * a known second, advance if needed, and compare the seconds, milliseconds and calendar fields
 * read from the same clock.
 */
#include "stage/platform/GameClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/FreshServices.h"

namespace stage {
namespace {

class GameClockTest : public testing::FreshServices {
protected:
    void SetUp() override {
        // The text is copied into savedZone_ because the pointer from getenv may not survive the
        // setenv that follows. hadZone_ is kept apart from the text, since an unset TZ and an
        // empty one mean different zones.
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (zone) savedZone_ = zone;
        useZone("UTC");
        FreshServices::SetUp();
    }
    void TearDown() override {
        FreshServices::TearDown();
        if (hadZone_) {
            setenv("TZ", savedZone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps the zone it parsed, so a changed TZ has to be announced with tzset()
        // for later tests to see it.
        tzset();
    }

    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    static GameClock& clock() { return GameClock::get(); }

private:
    bool hadZone_ = false;
    std::string savedZone_;
};

constexpr std::time_t kLastSecondOf2023 = 1704067199;  // 2023-12-31 23:59:59 UTC
constexpr std::time_t kNoonOn31Dec2024 = 1735646400;   // 2024-12-31 12:00:00 UTC, a leap year
constexpr std::time_t kMidnight1Mar2024 = 1709251200;  // 2024-03-01 00:00:00 UTC

TEST_F(GameClockTest, AFixedClockStartsWhereItIsSetAndMovesOnlyWhenAdvanced) {
    clock().setFixed(kMidnight1Mar2024);
    EXPECT_TRUE(clock().isFixed());
    EXPECT_EQ(clock().now(), kMidnight1Mar2024);
    EXPECT_EQ(clock().milliseconds(), std::int64_t{kMidnight1Mar2024} * 1000);

    // A quarter second shows in milliseconds() but not in now(), which counts whole seconds; the
    // next 0.75 completes the second.
    clock().advance(0.25);
    EXPECT_EQ(clock().now(), kMidnight1Mar2024);
    EXPECT_EQ(clock().milliseconds(), std::int64_t{kMidnight1Mar2024} * 1000 + 250);
    clock().advance(0.75);
    EXPECT_EQ(clock().now(), kMidnight1Mar2024 + 1);

    clock().setFixed(kMidnight1Mar2024 - 3600);  // set back: the advanced time starts again
    EXPECT_EQ(clock().now(), kMidnight1Mar2024 - 3600);
}

TEST_F(GameClockTest, FramesOf1Over70SecondAddUpToWholeSeconds) {
    clock().setFixed(kMidnight1Mar2024);
    // 1.0 / 70 has no exact binary form, so a plain running sum may end just below 1 and be cut to
    // the second before. The clock has to absorb that error.
    for (int frame = 0; frame < 70; ++frame)
        clock().advance(1.0 / 70);
    EXPECT_EQ(clock().now(), kMidnight1Mar2024 + 1);
    EXPECT_EQ(clock().milliseconds(), std::int64_t{kMidnight1Mar2024 + 1} * 1000);

    // 6,047,930 more frames, with the 70 above, make 6,048,000, or 86,400 seconds. Any drift per
    // frame would build up here and miss midnight.
    for (int frame = 0; frame < 70 * 86400 - 70; ++frame)
        clock().advance(1.0 / 70);
    EXPECT_EQ(clock().now(), kMidnight1Mar2024 + 86400) << "a whole day of frames";
    EXPECT_EQ(clock().secondOfDay(), 0);
}

TEST_F(GameClockTest, LocalCalendarAtTheTurnOfTheYearAndMidnight) {
    // Days count from 0: January's 31 and February's 29 put 1 March 2024 at day 60. The last row
    // is 3 * 3600 + 25 * 60 + 7 = 12307 seconds into that day.
    struct Case {
        std::time_t time;
        int dayOfYear;
        int secondOfDay;
    } cases[] = {
        {kLastSecondOf2023, 364, 86399},    {kLastSecondOf2023 + 1, 0, 0},  // 1 January: day 0, midnight
        {kNoonOn31Dec2024, 365, 43200},                                     // 31 December of a leap year
        {kNoonOn31Dec2024 + 43200, 0, 0},   {kMidnight1Mar2024, 60, 0},     // after 29 February
        {kMidnight1Mar2024 - 1, 59, 86399}, {kMidnight1Mar2024 + 3 * 3600 + 25 * 60 + 7, 60, 12307},
    };
    for (const Case& c : cases) {
        clock().setFixed(c.time);
        EXPECT_EQ(clock().dayOfYear(), c.dayOfYear) << c.time;
        EXPECT_EQ(clock().secondOfDay(), c.secondOfDay) << c.time;
    }

    clock().setFixed(kLastSecondOf2023);
    clock().advance(1);
    // tm_year counts from 1900, so 124 is 2024.
    EXPECT_EQ(clock().localTime().tm_year, 124);
    EXPECT_EQ(clock().dayOfYear(), 0);
}

TEST_F(GameClockTest, TheCalendarFollowsTheProcessTimeZone) {
    useZone("UTC-8");  // POSIX sign: eight hours ahead of UTC
    // This is 16:00 UTC on 31 December, which is midnight on 1 January in the zone set above. Read
    // as UTC it would give day 364 and second 57600.
    clock().setFixed(kLastSecondOf2023 + 1 - 8 * 3600);
    EXPECT_EQ(clock().dayOfYear(), 0);
    EXPECT_EQ(clock().secondOfDay(), 0);
}

TEST_F(GameClockTest, TheSystemClockIsTheDefaultAndIgnoresAdvance) {
    EXPECT_FALSE(clock().isFixed());
    // The reading is held between two calls of std::time; a clock that obeyed the 1000 second
    // advance would break the upper bound.
    const std::time_t before = std::time(nullptr);
    clock().advance(1000);
    const std::time_t seen = clock().now();
    EXPECT_GE(seen, before);
    EXPECT_LE(seen, std::time(nullptr));

    const std::int64_t first = clock().milliseconds();
    EXPECT_GE(clock().milliseconds(), first) << "monotonic";

    clock().setFixed(kMidnight1Mar2024);
    clock().useSystem();
    EXPECT_FALSE(clock().isFixed());
    EXPECT_GE(clock().now(), before);
}

}  // namespace
}  // namespace stage
