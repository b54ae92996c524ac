#pragma once
// The coin glyphs: 49 grids of 7 rows by 5 cells read once from "goldShader.json",
// so that the road generation lays letters and shapes of coins by a cheap lookup.

#include "stage/base/LazySingleton.h"
#include "stage/platform/PropertyList.h"

class KXSharedJsonData {
public:
    static constexpr int kGlyphCount = 49;
    static constexpr int kGlyphRows = 7;
    static constexpr int kGlyphColumns = 5;
    static constexpr const char* kGlyphFile = "goldShader.json";

    // Made and loaded on first use; lives until purgeSharedJsonData.
    static KXSharedJsonData* sharedJsonData() { return &stage::LazySingleton<KXSharedJsonData>::get(); }
    // Destroys the instance; the next sharedJsonData reads the file again.
    static void purgeSharedJsonData() { stage::LazySingleton<KXSharedJsonData>::destroy(); }

    virtual ~KXSharedJsonData() = default;

    // Loads the file; a file that cannot be read leaves every cell 0.
    bool init();
    // Fills the grid from the file. What cannot be read stays 0 and is logged once.
    void loadJsonFile();
    // 0 empty, 1 a coin, 2 a coin or a pick-up; 0 outside glyph 0..48, row 0..6, column 0..4.
    int getPosValue(int glyph, int row, int column) const;

    // Kept for the game's own use; nothing fills it.
    virtual stage::PlistValue getJsonContent() const { return JsonContent; }
    virtual void setJsonContent(const stage::PlistValue& content) { JsonContent = content; }

private:
    friend class stage::LazySingleton<KXSharedJsonData>;
    KXSharedJsonData() = default;

    stage::PlistValue JsonContent;
    int glyphCells[kGlyphCount * kGlyphRows * kGlyphColumns] = {};
};
