#pragma once
// A line (or lines) of text in a named system font. No font is rasterised: the
// text's size is estimated from the font size (each character about 0.6 × size
// wide, each line 1.2 × size high), which is all the game's layout needs.

#include <string>

#include "stage/core/Node.h"
#include "stage/media/TextAlignment.h"

namespace stage {

class LabelTTF : public Node {
public:
    static LabelTTF* create();
    // No fixed box, centred horizontally, aligned to the top.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // A box of zero size is sized by the text.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    LabelTTF() = default;
    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName) { fontName_ = fontName; }
    const std::string& getFontName() const { return fontName_; }
    // Non-positive sizes are logged and kept as they were.
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The estimate for a text at a font size: widest line by the number of lines.
    static Size estimateTextSize(const std::string& text, float fontSize);

private:
    void updateContentSize();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Center;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
};

}  // namespace stage
