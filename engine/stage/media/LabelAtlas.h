#pragma once
// A label drawn from a character atlas: a picture of equal glyphs (w × h) in
// rows, the glyph of a character being its code minus the atlas's first
// character, counted left to right, top to bottom. One glyph per byte; the
// content size is the text's length × w by h, whatever the glyphs look like.

#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/media/GlyphQuad.h"
#include "stage/media/Texture2D.h"

namespace stage {

class LabelAtlas : public Node {
public:
    // Null (logged) for a glyph size that is not positive. A picture that cannot
    // be loaded is logged; the label keeps its size and draws its glyphs as boxes.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    LabelAtlas() = default;
    virtual bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    // The atlas glyph a character maps to (may lie outside the picture).
    int glyphIndexOf(char c) const { return static_cast<unsigned char>(c) - startChar_; }

    // What a renderer reads: one quad per character whose glyph is in the picture
    // (without a picture, every character, with an empty texture rectangle).
    const std::vector<GlyphQuad>& getGlyphQuads() const { return quads_; }
    Texture2D* getTexture() const { return texture_.get(); }

private:
    void layOut();

    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    RefPtr<Texture2D> texture_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace stage
