#pragma once
// Every log line a test provokes, kept off stderr while the capture lives; the
// sink that was set before comes back when it goes.

#include <string>
#include <vector>

#include "stage/base/Log.h"

namespace stage::testing {

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
            lines_.push_back({level, tag, text});
        });
    }
    ~LogCapture() { setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines at warning level or above.
    std::vector<LogLine> problems() const {
        std::vector<LogLine> found;
        for (const LogLine& line : lines_)
            if (line.level >= LogLevel::Warning) found.push_back(line);
        return found;
    }
    // True when a captured line's text contains `part`.
    bool anyContains(const std::string& part) const {
        for (const LogLine& line : lines_)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    void clear() { lines_.clear(); }

private:
    LogSink previous_;
    std::vector<LogLine> lines_;
};

}  // namespace stage::testing
