/*
 * Keeps the text, font name, size, box and alignments of a label and derives its content size from
 * them without measuring a real font. Setters that can affect the size end in one shared update,
 * which picks either the fixed box or an estimate from character and line counts. The font name
 * and alignments do not enter that calculation, so changing them leaves the size alone.
 */
#include "stage/media/LabelTTF.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/media/Utf8.h"

namespace stage {

namespace {

constexpr float kCharacterWidth = 0.6f;
constexpr float kLineHeight = 1.2f;

}  // namespace

LabelTTF* LabelTTF::create() {
    return createObject<LabelTTF>();
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createObject<LabelTTF>(&LabelTTF::initWithString, text, fontName, fontSize, dimensions, hAlignment,
                                  vAlignment);
}

bool LabelTTF::init() {
    // Passing the member's own default size keeps it and avoids the warning that a zero would log.
    return initWithString("", "", fontSize_, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    // A rejected size leaves the previous one in place, so a new label falls back to 12. This call
    // also updates the content size, but from the old box; the update below settles it.
    setFontSize(fontSize);
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateContentSize();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

void LabelTTF::setFontSize(float fontSize) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(fontSize > 0)) {
        STAGE_LOG_WARN("label", "font size %g ignored; the label keeps %g", static_cast<double>(fontSize),
                       static_cast<double>(fontSize_));
        return;
    }
    fontSize_ = fontSize;
    updateContentSize();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateContentSize();
}

Size LabelTTF::estimateTextSize(const std::string& text, float fontSize) {
    if (text.empty()) return Size();
    std::size_t lines = 1;
    std::size_t widest = 0;
    std::size_t current = 0;
    for (char32_t code : decodeUtf8(text)) {
        if (code == U'\n') {
            ++lines;
            current = 0;
            continue;
        }
        // Counts code points, not bytes. "ab\ncde" at size 10 has a widest line of 3 and 2 lines,
        // giving 18 by 24.
        widest = std::max(widest, ++current);
    }
    return Size(static_cast<float>(widest) * kCharacterWidth * fontSize,
                static_cast<float>(lines) * kLineHeight * fontSize);
}

void LabelTTF::updateContentSize() {
    // Both sides must be positive: a box with a width but no height is sized by the text, and the
    // width does not wrap it.
    const bool fixedBox = dimensions_.width > 0 && dimensions_.height > 0;
    setContentSize(fixedBox ? dimensions_ : estimateTextSize(text_, fontSize_));
}

}  // namespace stage
