/*
 * Turns script text into touch events sorted by time, in one pass over the lines. A line is cut at
 * '#', read field by field through a string stream, checked, and appended as one event, or as two
 * for a tap. The first bad line ends the parse with its number in the error, and the events read
 * so far are dropped.
 */
#include "TouchScript.h"

#include <algorithm>
#include <sstream>

namespace host {

std::optional<std::vector<TouchEvent>> parseTouchScript(const std::string& text, std::string& error) {
    std::vector<TouchEvent> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string kind;
        TouchEvent event;
        if (!(fields >> event.atSeconds)) {
            std::string rest;
            // The failed read left the stream in a fail state; without the clear, leftover text
            // would go unseen and a bad line would pass for a blank one.
            fields.clear();
            if (fields >> rest) {
                error = "line " + std::to_string(number) + ": expected a time in seconds";
                return std::nullopt;
            }
            continue;  // blank or comment
        }
        if (!(fields >> kind >> event.x >> event.y)) {
            error = "line " + std::to_string(number) + ": expected '<seconds> <kind> <x> <y> [finger]'";
            return std::nullopt;
        }
        if (!(fields >> event.finger)) event.finger = 0;
        std::string extra;
        // A missing finger also sets the fail state, which would hide trailing text.
        fields.clear();
        if (fields >> extra) {
            error = "line " + std::to_string(number) + ": unexpected '" + extra + "'";
            return std::nullopt;
        }
        if (event.atSeconds < 0) {
            error = "line " + std::to_string(number) + ": negative time";
            return std::nullopt;
        }
        if (kind == "tap") {
            event.kind = TouchKind::Down;
            events.push_back(event);
            event.kind = TouchKind::Up;
            event.deferredOneFrame = true;
            events.push_back(event);
        } else if (kind == "down" || kind == "move" || kind == "up") {
            event.kind = kind == "down" ? TouchKind::Down : kind == "move" ? TouchKind::Move : TouchKind::Up;
            events.push_back(event);
        } else {
            error = "line " + std::to_string(number) + ": unknown kind '" + kind + "'";
            return std::nullopt;
        }
    }
    // Lines may come in any order. Stability keeps a tap's down ahead of its up, as both carry the
    // same time.
    std::stable_sort(events.begin(), events.end(),
                     [](const TouchEvent& a, const TouchEvent& b) { return a.atSeconds < b.atSeconds; });
    return events;
}

}  // namespace host
