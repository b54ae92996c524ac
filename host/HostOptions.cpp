#include "HostOptions.h"

#include <cstdlib>
#include <cstring>

namespace host {

namespace {

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return value;
}

// "T:REST" split at the first colon.
bool splitAtColon(const std::string& text, std::string& head, std::string& tail) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    head = text.substr(0, colon);
    tail = text.substr(colon + 1);
    return true;
}

}  // namespace

std::optional<std::time_t> parseClock(const std::string& text) {
    bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (allDigits) return static_cast<std::time_t>(std::strtoll(text.c_str(), nullptr, 10));

    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0;
    int fields = std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &year, &month, &day, &separator, &hour,
                             &minute, &second);
    if (fields != 3 && fields < 6) return std::nullopt;
    if (fields >= 4 && separator != 'T' && separator != ' ') return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/runner";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/runner";
    return ".runner-data";
}

const char* hostUsage() {
    return "usage: game-host [options]\n"
           "  --assets DIR         asset root (default: the build's generated asset set)\n"
           "  --data DIR           folder of the saved progress (default: $XDG_DATA_HOME/runner)\n"
           "  --seconds S          run S seconds of frames (default: until the game ends, at most 120)\n"
           "  --clock T            local time at start: 2026-03-01T08:00:00 or Unix seconds\n"
           "  --touches FILE       touch script: '<seconds> <tap|down|move|up> <x> <y> [finger]' a line\n"
           "  --background T:D     go to the background at T seconds for D seconds (repeatable)\n"
           "  --snapshot T:FILE    write a picture of the screen at T seconds (repeatable)\n"
           "  --prize-answer N     what the prize platform answers (default 1)\n"
           "  --run KIND           once the lobby is up, start a run: normal or black-hole\n";
}

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg.rfind("--", 0) == 0 ? "missing value for " + arg : "unknown argument " + arg;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--assets") {
            options.assetDir = value;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--seconds") {
            auto s = parseNumber(value);
            if (!s || *s < 0) {
                error = "bad --seconds " + value;
                return std::nullopt;
            }
            options.seconds = s;
        } else if (arg == "--clock") {
            auto t = parseClock(value);
            if (!t) {
                error = "bad --clock " + value;
                return std::nullopt;
            }
            options.clock = t;
        } else if (arg == "--touches") {
            options.touchesFile = value;
        } else if (arg == "--background") {
            std::string at, length;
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
            auto n = parseNumber(value);
            if (!n) {
                error = "bad --prize-answer " + value;
                return std::nullopt;
            }
            options.prizeAnswer = static_cast<int>(*n);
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
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace host
