/*
 * Turns the argument list into a HostOptions, stopping at the first argument it cannot use. The
 * small readers at the top report failure as nullopt or false without a message; parseHostOptions
 * words the error, because it knows the option and the range to name. Clock texts take one of two
 * paths, plain digits as Unix seconds and everything else as a local date, and both are held to
 * the year limits in the header. Nothing here touches the disk: folders and files are only named,
 * and the host opens them later.
 */
#include "HostOptions.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace host {

namespace {

// The whole text has to be a number: "1.5x" fails because strtod stops at the x. Range is left to
// the caller, since strtod also accepts a sign, an exponent, inf and nan. The empty text needs its
// own test, as strtod would return 0 with `end` on the terminator.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return value;
}

// "T:REST" split at the first colon.
bool splitAtColon(const std::string& text, std::string& head, std::string& tail) {
    // Later colons stay in the tail, so "2:a:b.png" gives "2" and the file name "a:b.png".
    auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    head = text.substr(0, colon);
    tail = text.substr(colon + 1);
    return true;
}

// Reads a run of minDigits..maxDigits decimal digits at `pos` (moved past them). Bounding
// the digits keeps every field far inside an int.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
                int& value) {
    std::size_t end = pos;
    // Looks one digit beyond maxDigits so that a run that is too long is refused, not cut: for a
    // four-digit year, "20260" counts five digits and fails. On failure `pos` and `value` keep
    // what they had.
    while (end < text.size() && end - pos < maxDigits + 1 && text[end] >= '0' && text[end] <= '9')
        ++end;
    const std::size_t digits = end - pos;
    if (digits < minDigits || digits > maxDigits) return false;
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return true;
}

// Takes one character if it is among `allowed`; at the end of the text or on another character it
// fails and leaves `pos` alone.
bool readChar(std::string_view text, std::size_t& pos, std::string_view allowed) {
    if (pos >= text.size() || allowed.find(text[pos]) == std::string_view::npos) return false;
    ++pos;
    return true;
}

std::optional<std::time_t> parseUnixSeconds(std::string_view text) {
    long long value = 0;
    // from_chars reports overflow, so a string of twenty nines is refused instead of wrapping. The
    // end test refuses trailing characters.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value > kLatestUnixClock) return std::nullopt;
    return static_cast<std::time_t>(value);
}

// `month` must already be 1 to 12, as it indexes the table. Century years are leap only when
// divisible by 400: 2000 has 29 February, 2100 has not.
int daysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leapYear ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD", then optionally "T" or " " and "HH:MM" or "HH:MM:SS", in local time.
std::optional<std::time_t> parseLocalDateTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::size_t pos = 0;
    if (!readDigits(text, pos, 4, 4, year) || !readChar(text, pos, "-") ||
        !readDigits(text, pos, 1, 2, month) || !readChar(text, pos, "-") || !readDigits(text, pos, 1, 2, day))
        return std::nullopt;
    // A date alone is complete and means midnight. Once anything follows it, hour and minute are
    // both required, so "2026-03-01T" fails.
    if (pos < text.size()) {
        if (!readChar(text, pos, "T ") || !readDigits(text, pos, 1, 2, hour) || !readChar(text, pos, ":") ||
            !readDigits(text, pos, 1, 2, minute))
            return std::nullopt;
        if (pos < text.size() && (!readChar(text, pos, ":") || !readDigits(text, pos, 1, 2, second)))
            return std::nullopt;
        if (pos != text.size()) return std::nullopt;
    }
    if (year < kFirstClockYear || year > kLastClockYear) return std::nullopt;
    // Second 60 is let through for leap seconds; mktime turns it into second 0 of the next minute.
    // The month has to be checked here, before daysInMonth uses it.
    if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // mktime would move 31 April on to 1 May without a word.
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Negative lets mktime work out whether daylight saving applies on that date; 0 would claim
    // standard time and put summer times off in zones that change their clocks.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime carries a leap second forward, so 9999-12-31T23:59:60 is already in
    // the year 10000.
    if (tm.tm_year + 1900 > kLastClockYear) return std::nullopt;
    return t;
}

}  // namespace

std::optional<std::time_t> parseClock(const std::string& text) {
    // Digits alone are never a year: "2026" means 2026 seconds after the epoch, 00:33:46 UTC on 1
    // January 1970. A minus sign sends the text to the date reader, which refuses it.
    const bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (allDigits) return parseUnixSeconds(text);
    return parseLocalDateTime(text);
}

std::optional<double> parseSeconds(const std::string& text) {
    auto seconds = parseNumber(text);
    // Also false for nan; inf and huge values fail the bound.
    if (!seconds || !(*seconds >= 0 && *seconds <= kMaxSeconds)) return std::nullopt;
    return seconds;
}

std::optional<int> parsePrizeAnswer(const std::string& text) {
    auto answer = parseNumber(text);
    // The bounds are exact doubles; a fraction is cut towards zero as before.
    if (!answer || !(*answer > double{INT_MIN} - 1 && *answer < double{INT_MAX} + 1)) return std::nullopt;
    // Only defined because the range was tested first: converting a double whose whole part does
    // not fit an int is undefined. The limits lie one beyond the int range and are exclusive, so
    // 2147483647.9 passes and becomes 2147483647.
    return static_cast<int>(*answer);
}

// A variable that is set but empty counts as unset. The last resort is relative, so it depends on
// the working directory.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/runner";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/runner";
    return ".runner-data";
}

// The limits and defaults are written out in this text, so a change to the constants in the header
// has to be made here as well.
const char* hostUsage() {
    return "usage: game-host [options]\n"
           "  --assets DIR         asset root (default: the build's generated asset set)\n"
           "  --data DIR           folder of the saved progress (default: $XDG_DATA_HOME/runner)\n"
           "  --seconds S          run S seconds of frames, 0 to 86400 (default: until the game ends, at "
           "most 120)\n"
           "  --clock T            local time at start, years 1970 to 9999: 2026-03-01T08:00:00 or Unix "
           "seconds\n"
           "  --touches FILE       touch script: '<seconds> <tap|down|move|up> <x> <y> [finger]' a line\n"
           "  --background T:D     go to the background at T seconds for D seconds (repeatable)\n"
           "  --snapshot T:FILE    write a picture of the screen at T seconds (repeatable)\n"
           "  --prize-answer N     what the prize platform answers, an int (default 1)\n"
           "  --run KIND           once the lobby is up, start a run: normal or black-hole\n";
}

// A single-valued option given twice keeps the last value, while backgrounds and snapshots pile up
// in command-line order; GameHost::prepare sorts them by time.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the whole
            // call fail.
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            // Reached only by the last argument. An unknown name starting with "--" is also
            // reported as missing its value here, because names are not compared until a value is
            // present.
            error = arg.rfind("--", 0) == 0 ? "missing value for " + arg : "unknown argument " + arg;
            return std::nullopt;
        }
        // Taken whatever it looks like, which lets "--prize-answer -1" work. The extra increment
        // keeps the loop from reading the value as an option.
        const std::string& value = args[++i];
        if (arg == "--assets") {
            options.assetDir = value;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--seconds") {
            auto s = parseSeconds(value);
            if (!s) {
                // The cast to long prints the limit as 86400 and not 86400.000000.
                error = "bad --seconds " + value + " (want a number of seconds from 0 to " +
                        std::to_string(static_cast<long>(kMaxSeconds)) + ")";
                return std::nullopt;
            }
            options.seconds = s;
        } else if (arg == "--clock") {
            auto t = parseClock(value);
            if (!t) {
                error = "bad --clock " + value + " (want a local time of the years " +
                        std::to_string(kFirstClockYear) + " to " + std::to_string(kLastClockYear) +
                        " as YYYY-MM-DDTHH:MM:SS, or Unix seconds from 0 to " +
                        std::to_string(kLatestUnixClock) + ")";
                return std::nullopt;
            }
            options.clock = t;
        } else if (arg == "--touches") {
            options.touchesFile = value;
        } else if (arg == "--background") {
            std::string at, length;
            // The length is parsed only when the start was good, so one test covers a missing
            // colon and either bad number. "30:5" means away from second 30 to second 35.
            auto a = splitAtColon(value, at, length) ? parseNumber(at) : std::nullopt;
            auto d = a ? parseNumber(length) : std::nullopt;
            if (!a || !d || *a < 0 || *d < 0) {
                error = "bad --background " + value + " (want T:D)";
                return std::nullopt;
            }
            options.backgrounds.push_back({*a, *d});
        } else if (arg == "--snapshot") {
            std::string at, file;
            auto a = splitAtColon(value, at, file) ? parseNumber(at) : std::nullopt;
            if (!a || *a < 0 || file.empty()) {
                error = "bad --snapshot " + value + " (want T:FILE.png)";
                return std::nullopt;
            }
            options.snapshots.push_back({*a, file});
        } else if (arg == "--prize-answer") {
            auto n = parsePrizeAnswer(value);
            if (!n) {
                error = "bad --prize-answer " + value + " (want a whole number from " +
                        std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")";
                return std::nullopt;
            }
            options.prizeAnswer = *n;
        } else if (arg == "--run") {
            if (value == "normal") {
                options.run = RunStart::Normal;
            } else if (value == "black-hole") {
                options.run = RunStart::BlackHole;
            } else {
                error = "bad --run " + value + " (want normal or black-hole)";
                return std::nullopt;
            }
        } else {
            // Only an argument with something after it gets this far.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace host
