/*
 * Prints time-stamped event lines and escapes text so that it cannot break a line.
 */
#include "Timeline.h"

namespace host {

void Timeline::print(const std::string& text) {
    std::fprintf(out_, "%.3f %s\n", seconds_, text.c_str());
    // Flushed per line, so a reader on a pipe sees events as they happen.
    std::fflush(out_);
}

std::string Timeline::quote(const std::string& text) {
    std::string quoted = "\"";
    // Unsigned, or UTF-8 bytes could turn negative and be escaped as control bytes.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            quoted += buffer;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

}  // namespace host
