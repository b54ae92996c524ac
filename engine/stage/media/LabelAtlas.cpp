/*
 * Lays a string out as one fixed-size cell per byte and finds each byte's picture in a grid of
 * equal glyphs. initWithString stores the glyph size, first character and texture, then calls
 * layOut, which rebuilds the whole quad list and the content size; setString runs layOut again
 * when the text differs.
 */
#include "stage/media/LabelAtlas.h"

#include "stage/base/Log.h"
#include "stage/media/TextureCache.h"

namespace stage {

namespace {

constexpr const char* kTag = "label";

}  // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    return createObject<LabelAtlas>(&LabelAtlas::initWithString, text, charMapFile, itemWidth, itemHeight,
                                    startChar);
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    // Checked first because layOut divides by both sizes.
    if (itemWidth <= 0 || itemHeight <= 0) {
        STAGE_LOG_ERROR(kTag, "character atlas '%s' needs a positive glyph size, not %dx%d",
                        charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    if (!Node::init()) return false;
    charMapFile_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    texture_ = RefPtr<Texture2D>(TextureCache::get().addImage(charMapFile));
    if (!texture_)
        STAGE_LOG_ERROR(kTag, "character atlas '%s' missing; its glyphs draw as boxes", charMapFile.c_str());
    text_ = text;
    layOut();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layOut();
}

void LabelAtlas::layOut() {
    quads_.clear();
    // Partial cells at the right and bottom edges are dropped: 100 pixels with glyphs 16 wide give
    // 6 columns.
    const int columns = texture_ ? texture_->getPixelsWide() / itemWidth_ : 0;
    const int rows = texture_ ? texture_->getPixelsHigh() / itemHeight_ : 0;
    int firstOutside = -1;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        GlyphQuad quad;
        quad.code = static_cast<unsigned char>(text_[i]);
        // Placed by the index in the text, so a skipped character leaves a gap and the ones after
        // it do not shift.
        quad.quad = Rect(static_cast<float>(i) * static_cast<float>(itemWidth_), 0,
                         static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        if (texture_) {
            const int index = glyphIndexOf(text_[i]);
            if (index < 0 || index >= columns * rows) {
                // Only the first one is remembered, giving at most one log line per layout.
                if (firstOutside < 0) firstOutside = static_cast<int>(quad.code);
                continue;
            }
            // With 10 columns of 16 x 20 glyphs, index 17 is column 7, row 1, at (112, 20).
            quad.textureRect = Rect(static_cast<float>((index % columns) * itemWidth_),
                                    static_cast<float>((index / columns) * itemHeight_),
                                    static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        }
        quads_.push_back(quad);
    }
    if (firstOutside >= 0)
        STAGE_LOG_WARN(kTag, "character atlas '%s' has no glyph for character %d; left blank",
                       charMapFile_.c_str(), firstOutside);
    // Blank characters count towards the width.
    setContentSize(Size(static_cast<float>(text_.size()) * static_cast<float>(itemWidth_),
                        static_cast<float>(itemHeight_)));
}

}  // namespace stage
