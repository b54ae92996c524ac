#pragma once
// A scripted sequence of touches for the desktop host: one event a line,
// "<seconds> <tap|down|move|up> <x> <y> [finger id]" in design points with the
// origin bottom-left; '#' starts a comment. A tap is a down and an up on
// consecutive frames.

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class TouchKind { Down, Move, Up };

struct TouchEvent {
    double atSeconds = 0;
    TouchKind kind = TouchKind::Down;
    float x = 0;
    float y = 0;
    int finger = 0;
    // The up half of a tap goes one frame after its down.
    bool deferredOneFrame = false;
};

// Events in time order (stable for equal times). On a malformed line returns
// nullopt with "line N: reason" in `error`.
std::optional<std::vector<TouchEvent>> parseTouchScript(const std::string& text, std::string& error);

}  // namespace host
