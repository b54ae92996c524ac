#pragma once
// The host's timeline on stdout: one line per event, each starting with the host
// time (frames × 1/70 s, independent of the game clock) with three decimals.

#include <cstdio>
#include <string>

namespace host {

class Timeline {
public:
    explicit Timeline(std::FILE* out) : out_(out) {}

    void setTime(double seconds) { seconds_ = seconds; }
    double time() const { return seconds_; }
    // `text` follows the time stamp and a space.
    void print(const std::string& text);
    // A quoted text with quotes, backslashes and control bytes escaped.
    static std::string quote(const std::string& text);

private:
    std::FILE* out_;
    double seconds_ = 0;
};

}  // namespace host
