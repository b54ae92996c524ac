// The coin glyphs' JSON file: a file of any shape loads, logs at most what it
// could not read, and every cell of the grid can be asked for.

#include "FuzzSupport.h"
#include "stage/platform/FileUtils.h"
#include "world/KXSharedJsonData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    log.clear();
    stage::FileUtils::get().addVirtualFile(KXSharedJsonData::kGlyphFile, fuzz::text(data, size));
    KXSharedJsonData::purgeSharedJsonData();
    const KXSharedJsonData* glyphs = KXSharedJsonData::sharedJsonData();
    for (int glyph = -1; glyph <= KXSharedJsonData::kGlyphCount; ++glyph)
        for (int row = -1; row <= KXSharedJsonData::kGlyphRows; ++row)
            for (int column = -1; column <= KXSharedJsonData::kGlyphColumns; ++column) {
                const int value = glyphs->getPosValue(glyph, row, column);
                const bool inside = glyph >= 0 && glyph < KXSharedJsonData::kGlyphCount && row >= 0 &&
                                    row < KXSharedJsonData::kGlyphRows && column >= 0 &&
                                    column < KXSharedJsonData::kGlyphColumns;
                if (!inside) FUZZ_CHECK(value == 0);
            }
    // A damaged file costs one line, however much of it is wrong.
    FUZZ_CHECK(log.problems() <= 1);
    return 0;
}
