/*
 * Turns a UTF-8 string and a bitmap font into positioned glyph quads and a content size.
 * Initialisation loads the font, then its page pictures, then lays out the text; a later change of
 * text or alignment repeats only the layout. The layout first walks the characters with a pen,
 * measuring every line, and then aligns the lines and flips y, because both need totals known only
 * at the end. A null font is a normal state that leaves no pages, no quads and a zero size.
 */
#include "stage/media/LabelBMFont.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/media/TextureCache.h"
#include "stage/media/Utf8.h"

namespace stage {

namespace {

constexpr const char* kTag = "label";

float alignmentShare(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Left:
            return 0.0f;
        case TextHAlignment::Center:
            return 0.5f;
        case TextHAlignment::Right:
            return 1.0f;
    }
    return 0.0f;
}

}  // namespace

LabelBMFont* LabelBMFont::create() {
    return createObject<LabelBMFont>();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                 TextHAlignment alignment) {
    return createObject<LabelBMFont>(&LabelBMFont::initWithString, text, fntFile, alignment);
}

bool LabelBMFont::init() {
    return initWithString("", "", TextHAlignment::Left);
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile,
                                 TextHAlignment alignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fntFile_ = fntFile;
    alignment_ = alignment;
    if (!fntFile.empty()) {
        font_ = BitmapFont::load(fntFile);
        if (font_ == nullptr)
            STAGE_LOG_ERROR(kTag, "label font '%s' unusable; the label stays empty", fntFile.c_str());
    }
    loadPageTextures();
    layOut();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    // The quads depend only on text, font and alignment, so equal text leaves them valid.
    if (text == text_) return;
    text_ = text;
    layOut();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    // Quads keep only their final, shifted positions, so a new alignment rebuilds them from the
    // text.
    layOut();
}

Texture2D* LabelBMFont::getPageTexture(int page) const {
    auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second.get();
}

void LabelBMFont::loadPageTextures() {
    pages_.clear();
    if (font_ == nullptr) return;
    for (const auto& [id, file] : font_->getPages()) {
        if (Texture2D* texture = TextureCache::get().addImage(file)) pages_[id] = RefPtr<Texture2D>(texture);
    }
}

void LabelBMFont::layOut() {
    quads_.clear();
    if (font_ == nullptr || text_.empty()) {
        setContentSize(Size());
        return;
    }
    const float lineHeight = font_->getLineHeight();
    // Starting with one line gives text without '\n' an entry and keeps max_element off an empty
    // range. A trailing '\n' adds an empty line that counts towards the height.
    std::vector<float> lineWidths(1, 0.0f);
    std::vector<std::size_t> lineOfQuad;
    float penX = 0;
    char32_t previous = 0;
    char32_t firstMissing = 0;
    for (char32_t code : decodeUtf8(text_)) {
        if (code == U'\n') {
            lineWidths.push_back(0.0f);
            penX = 0;
            previous = 0;
            continue;
        }
        const BitmapGlyph* glyph = font_->glyph(code);
        // A missing glyph moves neither the pen nor `previous`, so its neighbours close up and
        // kern as a pair. Only the first one is kept, which limits the log to one line per layout.
        if (glyph == nullptr) {
            if (firstMissing == 0) firstMissing = code;
            continue;
        }
        // Zero marks the start of a line, so no kerning reaches across a break.
        if (previous != 0) penX += font_->kerning(previous, code);
        GlyphQuad quad;
        quad.code = code;
        quad.page = glyph->page;
        quad.textureRect = glyph->rect;
        // y measured down from the line's top for now; flipped once the height is known.
        quad.quad = Rect(penX + glyph->xOffset, glyph->yOffset + glyph->rect.size.height,
                         glyph->rect.size.width, glyph->rect.size.height);
        quads_.push_back(quad);
        // Runs parallel to `quads_`; the second pass uses it to find the final width of each
        // quad's line.
        lineOfQuad.push_back(lineWidths.size() - 1);
        penX += glyph->xAdvance;
        lineWidths.back() = penX;
        previous = code;
    }
    if (firstMissing != 0)
        STAGE_LOG_WARN(kTag, "font '%s' has no glyph for U+%04X; skipped", fntFile_.c_str(),
                       static_cast<unsigned>(firstMissing));

    const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float height = static_cast<float>(lineWidths.size()) * lineHeight;
    const float share = alignmentShare(alignment_);
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        const std::size_t line = lineOfQuad[i];
        const float lineTop = height - static_cast<float>(line) * lineHeight;
        Rect& quad = quads_[i].quad;
        quad.origin.x += (width - lineWidths[line]) * share;
        quad.origin.y = lineTop - quad.origin.y;
    }
    setContentSize(Size(width, height));
}

}  // namespace stage
