#include <gtest/gtest.h>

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
        if (const char* before = std::getenv(name)) before_ = before;
        apply(value);
    }
    ~ScopedEnvironment() { apply(before_ ? before_->c_str() : nullptr); }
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
    ASSERT_EQ(options->backgrounds.size(), 2u);
    EXPECT_DOUBLE_EQ(options->backgrounds[0].atSeconds, 2);
    EXPECT_DOUBLE_EQ(options->backgrounds[0].forSeconds, 1.5);
    ASSERT_EQ(options->snapshots.size(), 1u);
    EXPECT_EQ(options->snapshots[0].file, "first.png");
    EXPECT_EQ(options->prizeAnswer, 0);
}

TEST(HostOptions, RejectsMalformedValues) {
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

TEST(HostOptions, RunStartsNoRunUnlessAskedForOneOfTheTwoKinds) {
    EXPECT_EQ(parse({})->run, host::RunStart::None);
    EXPECT_EQ(parse({"--run", "normal"})->run, host::RunStart::Normal);
    EXPECT_EQ(parse({"--run", "black-hole"})->run, host::RunStart::BlackHole);
}

TEST(HostOptions, ClockReadsLocalDateTimeAndUnixSeconds) {
    ScopedEnvironment zone("TZ", "UTC");
    EXPECT_EQ(*host::parseClock("1700000000"), 1700000000);
    EXPECT_EQ(*host::parseClock("2026-03-01T08:30:00"), 1772353800);
    EXPECT_EQ(*host::parseClock("2026-03-01 08:30"), 1772353800);
    EXPECT_EQ(*host::parseClock("2026-03-01"), 1772323200);
}

TEST(HostOptions, DataDirFollowsXdgThenHome) {
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(host::defaultDataDir(), "/tmp/xdg/runner");
    }
    ScopedEnvironment noXdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(host::defaultDataDir(), "/home/player/.local/share/runner");
}

}  // namespace
