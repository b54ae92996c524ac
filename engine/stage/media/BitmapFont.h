#pragma once
// A bitmap font read from its text ".fnt" file: line height, the pictures
// ("pages") and, per character, where its glyph lies and how far it advances.
// Parsed fonts are shared by every label that uses the same file.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "stage/base/Geometry.h"

namespace stage {

struct BitmapGlyph {
    // In the page's pixels, origin top-left.
    Rect rect;
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

class BitmapFont {
public:
    // The parsed font of a file, read once and then shared; null (logged) when the
    // file is missing or has no glyphs.
    static std::shared_ptr<const BitmapFont> load(const std::string& fntFile);
    // Forgets the parsed fonts (tests, and asset changes).
    static void purgeCache();
    // Page files are resolved against the folder of `fntFile`. Malformed lines are
    // skipped with a log line; nullopt when no glyph was read.
    static std::optional<BitmapFont> parse(const std::string& text, const std::string& fntFile);

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    // Page id → picture file, resolved.
    const std::map<int, std::string>& getPages() const { return pages_; }
    // Null when the font has no glyph for the character.
    const BitmapGlyph* glyph(char32_t code) const;
    float kerning(char32_t first, char32_t second) const;
    std::size_t getGlyphCount() const { return glyphs_.size(); }

private:
    float lineHeight_ = 0;
    float base_ = 0;
    std::map<int, std::string> pages_;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
};

}  // namespace stage
