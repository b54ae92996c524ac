/*
 * Checks how command-line arguments become HostOptions, how clock text is read and which data
 * folder is the default. The parser gives back either options or nothing plus an error text, and
 * parse() wraps it so that a test can look at both. Accepted values, malformed ones and the bounds
 * on either side are covered separately. Dates are read in the local time zone and the folder
 * comes from environment variables, so tests that depend on exact results fix those through
 * ScopedEnvironment.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "HostOptions.h"

namespace {

// Sets (or, given null, unsets) an environment variable for one scope and puts
// back what was there before, so the other tests of this process never see it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied before apply() runs, because changing the environment may invalidate the pointer
        // from getenv(). The optional stays empty for a variable that was not set, which differs
        // from one set to an empty string.
        if (const char* before = std::getenv(name)) before_ = before;
        apply(value);
    }
    // A variable that did not exist before is unset again, not left behind as empty.
    ~ScopedEnvironment() { apply(before_ ? before_->c_str() : nullptr); }
    // A copy would put the old value back a second time, possibly after another scope had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const char* value) {
        if (value != nullptr)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
        tzset();  // the C library reads TZ only when asked to
    }

    std::string name_;
    std::optional<std::string> before_;
};

std::optional<host::HostOptions> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    // Starts empty on every call, so a text found in errorOut comes from this parse and not from
    // an earlier one.
    std::string error;
    auto options = host::parseHostOptions(args, error);
    if (errorOut) *errorOut = error;
    return options;
}

TEST(HostOptions, ReadsEveryOption) {
    auto options = parse({"--assets", "a", "--data", "d", "--seconds", "5", "--clock", "86400", "--touches",
                          "t.txt", "--background", "2:1.5", "--background", "10:3", "--snapshot",
                          "1:first.png", "--prize-answer", "0"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->assetDir, "a");
    EXPECT_EQ(options->dataDir, "d");
    EXPECT_DOUBLE_EQ(*options->seconds, 5);
    EXPECT_EQ(*options->clock, 86400);
    EXPECT_EQ(options->touchesFile, "t.txt");
    // A repeated option adds an entry and does not replace the first. "2:1.5" means at second 2,
    // for 1.5 seconds.
    ASSERT_EQ(options->backgrounds.size(), 2u);
    EXPECT_DOUBLE_EQ(options->backgrounds[0].atSeconds, 2);
    EXPECT_DOUBLE_EQ(options->backgrounds[0].forSeconds, 1.5);
    ASSERT_EQ(options->snapshots.size(), 1u);
    EXPECT_EQ(options->snapshots[0].file, "first.png");
    EXPECT_EQ(options->prizeAnswer, 0);
}

TEST(HostOptions, RejectsMalformedValues) {
    // Each row is a whole argument list: missing values, text in place of numbers, half of a pair,
    // a month 13, text after a complete date, an unknown option and a stray word. Here the error
    // just has to be non-empty.
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds"},
        {"--seconds", "abc"},
        {"--seconds", "-1"},
        {"--background", "5"},
        {"--background", "a:b"},
        {"--snapshot", "1:"},
        {"--snapshot", "x:f.png"},
        {"--clock", "yesterday"},
        {"--clock", "2026-13-01T00:00:00"},
        {"--clock", "2026-03-01T08:30:00junk"},
        {"--frobnicate", "1"},
        {"--run", "fast"},
        {"--run"},
        {"stray"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// Values the host cannot hold are refused with the option and its bounds named,
// instead of running with an overflowed clock, frame count or answer.
TEST(HostOptions, RefusesValuesOutsideWhatTheHostCanHold) {
    struct Case {
        const char* option;
        const char* value;
        const char* bound;
    };
    // 253402300800 is the first second of the year 10000 in UTC, one past the largest accepted
    // clock. The 23-digit number does not even fit in 64 bits, so it must be refused and not
    // wrapped. 2100 is divisible by 100 but not by 400, so it has no 29 February.
    const Case cases[] = {
        {"--clock", "9223372036854775807", "1970 to 9999"},
        {"--clock", "99999999999999999999999", "1970 to 9999"},
        {"--clock", "253402300800", "1970 to 9999"},
        {"--clock", "-2147483648-01-01T00:00:00", "1970 to 9999"},
        {"--clock", "1969-12-31T00:00:00", "1970 to 9999"},
        {"--clock", "10000-01-01", "1970 to 9999"},
        {"--clock", "9999-12-31T23:59:60", "1970 to 9999"},  // a leap second into the year 10000
        {"--clock", "2026-99999999999-01", "1970 to 9999"},
        {"--clock", "2026-02-31T08:00:00", "1970 to 9999"},  // no such day: not 3 March
        {"--clock", "2026-04-31", "1970 to 9999"},
        {"--clock", "2025-02-29", "1970 to 9999"},
        {"--clock", "2100-02-29", "1970 to 9999"},  // a century year that is no leap year
        {"--prize-answer", "1e10", "-2147483648 to 2147483647"},
        {"--prize-answer", "-1e10", "-2147483648 to 2147483647"},
        {"--prize-answer", "nan", "-2147483648 to 2147483647"},
        {"--prize-answer", "inf", "-2147483648 to 2147483647"},
        {"--prize-answer", "2147483648", "-2147483648 to 2147483647"},
        {"--seconds", "nan", "0 to 86400"},
        {"--seconds", "inf", "0 to 86400"},
        {"--seconds", "1e300", "0 to 86400"},
        {"--seconds", "86400.5", "0 to 86400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        std::string error;
        EXPECT_FALSE(parse({c.option, c.value}, &error));
        // The message must repeat the option and the value as typed, for example "--seconds
        // 1e300", as well as name the allowed range.
        EXPECT_NE(error.find(std::string(c.option) + " " + c.value), std::string::npos) << error;
        EXPECT_NE(error.find(c.bound), std::string::npos) << error;
    }
}

TEST(HostOptions, TakesTheEdgesOfWhatItCanHold) {
    // With UTC the last second of 9999 is exactly 253402300799. In a zone west of it, the same
    // local time would already fall in the year 10000.
    ScopedEnvironment zone("TZ", "UTC");
    auto options = parse({"--clock", "253402300799", "--seconds", "86400", "--prize-answer", "-2147483648"});
    ASSERT_TRUE(options);
    EXPECT_EQ(*options->clock, 253402300799);
    EXPECT_DOUBLE_EQ(*options->seconds, 86400);
    EXPECT_EQ(options->prizeAnswer, INT_MIN);
    // The fraction is dropped before the value is stored, so this still fits, while 2147483648 is
    // refused.
    EXPECT_EQ(parse({"--prize-answer", "2147483647.9"})->prizeAnswer, INT_MAX) << "cut towards zero";
    EXPECT_EQ(*host::parseClock("0"), 0);
    EXPECT_EQ(*host::parseClock("9999-12-31T23:59:59"), 253402300799);
    EXPECT_EQ(*host::parseClock("1970-01-01"), 0);
    EXPECT_EQ(*host::parseClock("2024-02-29"), *host::parseClock("2024-03-01") - 86400) << "a leap day";
    EXPECT_TRUE(host::parseClock("2000-02-29")) << "a leap century";
}

TEST(HostOptions, RunStartsNoRunUnlessAskedForOneOfTheTwoKinds) {
    // Leaving the option out is valid and gives None. Giving it without a value is an error, as
    // the malformed cases show.
    EXPECT_EQ(parse({})->run, host::RunStart::None);
    EXPECT_EQ(parse({"--run", "normal"})->run, host::RunStart::Normal);
    EXPECT_EQ(parse({"--run", "black-hole"})->run, host::RunStart::BlackHole);
}

TEST(HostOptions, ClockReadsLocalDateTimeAndUnixSeconds) {
    ScopedEnvironment zone("TZ", "UTC");
    // Plain digits are taken as Unix seconds and not as a date, so the time zone has no effect on
    // them.
    EXPECT_EQ(*host::parseClock("1700000000"), 1700000000);
    EXPECT_EQ(*host::parseClock("2026-03-01T08:30:00"), 1772353800);
    // A space may stand in for the T, and the seconds may be left out. With no time at all the day
    // starts at midnight: 1772353800 - 1772323200 is 30600 seconds, or 8 hours 30 minutes.
    EXPECT_EQ(*host::parseClock("2026-03-01 08:30"), 1772353800);
    EXPECT_EQ(*host::parseClock("2026-03-01"), 1772323200);
}

TEST(HostOptions, DataDirFollowsXdgThenHome) {
    // Stays set for both checks, so the first one shows that XDG_DATA_HOME wins when both are
    // present.
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(host::defaultDataDir(), "/tmp/xdg/runner");
    }
    // Created after the inner scope has ended, so what it saves and later restores is the value
    // from before this test.
    ScopedEnvironment noXdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(host::defaultDataDir(), "/home/player/.local/share/runner");
}

}  // namespace
