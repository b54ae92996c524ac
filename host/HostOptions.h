#pragma once
// The desktop host's command line.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Snapshot {
    double atSeconds = 0;
    std::string file;
};

struct Background {
    double atSeconds = 0;
    double forSeconds = 0;
};

// What the host does once the lobby is up for the first time: nothing, or start
// a run of that kind as the lobby's start and black-hole buttons would.
enum class RunStart { None, Normal, BlackHole };

struct HostOptions {
    std::string assetDir;              // empty: the generated asset set of the build
    std::string dataDir;               // empty: $XDG_DATA_HOME/runner or ~/.local/share/runner
    std::optional<double> seconds;     // empty: until the game ends, at most kDefaultSeconds
    std::optional<std::time_t> clock;  // empty: the real clock
    std::string touchesFile;
    std::vector<Background> backgrounds;
    std::vector<Snapshot> snapshots;
    int prizeAnswer = 1;
    RunStart run = RunStart::None;
    bool help = false;
};

constexpr double kDefaultSeconds = 120;
// The longest run the host takes: a day of frames.
constexpr double kMaxSeconds = 86400;
// The years the game clock holds (its milliseconds and the calendar stay in range).
constexpr int kFirstClockYear = 1970;
constexpr int kLastClockYear = 9999;
constexpr std::time_t kLatestUnixClock = 253402300799;  // 9999-12-31T23:59:59 UTC

// Parses argv; on a bad option returns nullopt and puts the reason in `error`.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error);

// "2026-03-01T08:30:00" (local time; the "T" may be a space; seconds optional) or Unix
// seconds, within the years kFirstClockYear..kLastClockYear; nullopt otherwise.
std::optional<std::time_t> parseClock(const std::string& text);
// 0..kMaxSeconds; nullopt for anything else (nan and inf included).
std::optional<double> parseSeconds(const std::string& text);
// A number within the int range, cut towards zero; nullopt for anything else.
std::optional<int> parsePrizeAnswer(const std::string& text);

std::string defaultDataDir();
const char* hostUsage();

}  // namespace host
