// Bitmap fonts: the text ".fnt" file, then the glyph and kerning look-ups a label makes.

#include "FuzzSupport.h"
#include "stage/media/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    const auto font = stage::BitmapFont::parse(fuzz::text(data, size), "font/fuzz.fnt");
    if (!font) return 0;
    FUZZ_CHECK(font->getGlyphCount() > 0);
    for (const char32_t code : {U'0', U'9', U'A', U' ', U'\0', U'\U0010FFFF'}) {
        font->glyph(code);
        font->kerning(code, U'1');
    }
    return 0;
}
