#pragma once
// One drawn character of a bitmap-font or character-atlas label: where it comes
// from in the font's picture and where it goes in the label.

#include "stage/base/Geometry.h"

namespace stage {

struct GlyphQuad {
    char32_t code = 0;
    // Which picture of the font holds the glyph (always 0 for an atlas).
    int page = 0;
    // In the picture's pixels, origin top-left.
    Rect textureRect;
    // In the label's own space, origin bottom-left.
    Rect quad;
};

}  // namespace stage
