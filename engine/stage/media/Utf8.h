#pragma once
// UTF-8 text to code points, for labels that lay out one glyph per character.

#include <string>

namespace stage {

// A malformed or truncated sequence gives one U+FFFD per bad byte, so damaged
// text still lays out instead of failing.
std::u32string decodeUtf8(const std::string& text);

}  // namespace stage
