#pragma once
// A label drawn with a bitmap font (".fnt" text file and its pictures): one glyph
// per UTF-8 character, lines broken at '\n' only, each line's glyphs placed by
// their advances. Its content size is the widest line's advances by the number of
// lines × the font's line height, so layouts that read it are exact.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/media/BitmapFont.h"
#include "stage/media/GlyphQuad.h"
#include "stage/media/TextAlignment.h"
#include "stage/media/Texture2D.h"

namespace stage {

class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    // Left aligned. A font that cannot be read is logged and gives an empty label
    // of size zero (never null), so a missing asset does not break a screen.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextHAlignment alignment = TextHAlignment::Left);
    LabelBMFont() = default;
    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fntFile,
                                TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    // Lines narrower than the widest one shift by the alignment.
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    // What a renderer reads: the glyphs to draw and the font's pictures (a page
    // whose picture is missing has none, and its glyphs draw as boxes).
    const std::vector<GlyphQuad>& getGlyphQuads() const { return quads_; }
    Texture2D* getPageTexture(int page) const;
    // Null when the font could not be read.
    const BitmapFont* getFont() const { return font_.get(); }

private:
    void loadPageTextures();
    void layOut();

    std::string text_;
    std::string fntFile_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<const BitmapFont> font_;
    std::map<int, RefPtr<Texture2D>> pages_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace stage
