// The coin glyphs: the generated glyph file, one read per instance, and damaged
// files that give what they can with a single log line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage/platform/FileUtils.h"
#include "support/GameFixtures.h"
#include "world/KXSharedJsonData.h"

namespace {

// Checks the reader that turns the glyph file into a grid of 49 glyphs, 7 rows and 5 columns,
// where 0 is empty, 1 a coin and 2 a pick-up. Most tests write a file as text, register it under
// the reader's own path and then ask for the shared instance, which reads it on creation. That
// order matters: a living instance keeps its cells, so a changed file is seen only after a purge.
// Damage is judged by comparing cells with the formula the file was written from and by counting
// log lines.
constexpr int kGlyphs = KXSharedJsonData::kGlyphCount;
constexpr int kRows = KXSharedJsonData::kGlyphRows;
constexpr int kColumns = KXSharedJsonData::kGlyphColumns;

// The value a test file holds in every cell: all of 0, 1 and 2 occur.
int fileCell(int glyph, int row, int column) {
    // Modulo 3 the factors 7 and 5 act as 1 and 2, so one step in glyph, row or column changes the
    // value and a reader that is off by one in an index is caught. Cell 20/1/0, for example, holds
    // 145 % 3 = 1.
    return (glyph * 7 + row * 5 + column) % 3;
}

// A glyph file built cell by cell, damaged where a case says so.
struct GlyphFile {
    int glyphs = kGlyphs;
    // The -1 defaults match no loop index, so a fault stays off until a case sets its indexes.
    int shortRowGlyph = -1, shortRow = -1, shortRowCells = kColumns;  // a row with fewer cells
    int textGlyph = -1, textRow = -1, textColumn = -1;                // a cell written as text
    int flatGlyph = -1;                                               // a glyph that is a number

    std::string text() const {
        std::string json = "{\"name\": \"coins\", \"words\": [";
        for (int g = 0; g < glyphs; ++g) {
            // The comma is written before the flat glyph is handled, so the text stays valid JSON
            // and later glyphs keep their index.
            if (g > 0) json += ",";
            if (g == flatGlyph) {
                json += "7";
                continue;
            }
            json += "[";
            for (int r = 0; r < kRows; ++r) {
                if (r > 0) json += ",";
                json += "[";
                const int cells = (g == shortRowGlyph && r == shortRow) ? shortRowCells : kColumns;
                for (int c = 0; c < cells; ++c) {
                    if (c > 0) json += ",";
                    const std::string value = std::to_string(fileCell(g, r, c));
                    // The quoted cell keeps its digit, so only its JSON type is wrong.
                    json += (g == textGlyph && r == textRow && c == textColumn) ? "\"" + value + "\"" : value;
                }
                json += "]";
            }
            json += "]";
        }
        return json + "]}";
    }
};

class KXSharedJsonDataTest : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
    }

    static void useFile(const std::string& contents) {
        stage::FileUtils::get().addVirtualFile(KXSharedJsonData::kGlyphFile, contents);
    }

    // Counts by tag, so lines logged by other code do not disturb the expected number.
    int glyphLogLines() const {
        int lines = 0;
        for (const stage::testing::LogLine& line : logLines())
            if (line.tag == "glyphs") ++lines;
        return lines;
    }

    // The cells that differ from the test file's values.
    static std::vector<std::string> cellsDifferingFromFile(const KXSharedJsonData* data) {
        // The comparison is with the undamaged formula whatever file is in use, so a cell lost to
        // damage shows up only when its value is not 0.
        std::vector<std::string> differ;
        for (int g = 0; g < kGlyphs; ++g)
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    if (data->getPosValue(g, r, c) != fileCell(g, r, c))
                        differ.push_back(std::to_string(g) + "/" + std::to_string(r) + "/" +
                                         std::to_string(c));
        return differ;
    }

    static bool glyphEmpty(const KXSharedJsonData* data, int glyph) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (data->getPosValue(glyph, r, c) != 0) return false;
        return true;
    }
};

int glyphOfLetter(char letter) {
    // 'A' is 65 and gives glyph 10, 'Z' gives 35; this works for capital letters only, which is
    // all the word list holds.
    return letter - 55;
}

TEST_F(KXSharedJsonDataTest, TheGeneratedFileHoldsEveryLetterTheRoadSpellsAndSomePickUpCells) {
    const KXSharedJsonData* data = KXSharedJsonData::sharedJsonData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(glyphLogLines(), 0);

    // "A" is drawn ".###." on top, with a pick-up in the middle of its bar.
    EXPECT_EQ(data->getPosValue(10, 0, 0), 0);
    EXPECT_EQ(data->getPosValue(10, 0, 1), 1);
    EXPECT_EQ(data->getPosValue(10, 3, 2), 2);

    const std::vector<std::string> words = {"A",     "B",     "C",     "D",     "E",    "GO",   "XY",
                                            "XO",    "HI",    "WW",    "FLY",   "ABC",  "XXX",  "YYY",
                                            "SKY",   "LIKE",  "LOVE",  "CUTE",  "EASY", "GOOD", "HAPPY",
                                            "STAND", "GREAT", "XOXOX", "WOWOW", "BOSS", "ROAD"};
    for (const std::string& word : words)
        for (char letter : word)
            EXPECT_FALSE(glyphEmpty(data, glyphOfLetter(letter))) << "letter " << letter << " of " << word;
    // These are the last ten glyphs of the grid, 48 being its highest index.
    for (int shape = 39; shape <= 48; ++shape)
        EXPECT_FALSE(glyphEmpty(data, shape)) << "random shape " << shape;

    int pickUpCells = 0;
    for (int g = 0; g < kGlyphs; ++g)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (data->getPosValue(g, r, c) == 2) ++pickUpCells;
    EXPECT_GE(pickUpCells, 3);
}

TEST_F(KXSharedJsonDataTest, TheFileIsReadOncePerInstance) {
    useFile(GlyphFile().text());
    KXSharedJsonData* first = KXSharedJsonData::sharedJsonData();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(cellsDifferingFromFile(first).empty());

    // A changed file is not seen by the living instance ...
    GlyphFile changed;
    // Without glyphs the two files are easy to tell apart: glyph 0 of the first has filled cells,
    // such as 0/0/1, and here it has none.
    changed.glyphs = 0;
    useFile(changed.text());
    EXPECT_EQ(KXSharedJsonData::sharedJsonData(), first);
    EXPECT_TRUE(cellsDifferingFromFile(first).empty());
    EXPECT_EQ(glyphLogLines(), 0);

    // ... only by the next one.
    KXSharedJsonData::purgeSharedJsonData();
    EXPECT_TRUE(glyphEmpty(KXSharedJsonData::sharedJsonData(), 0));
}

TEST_F(KXSharedJsonDataTest, CellsOutsideTheGridReadAsEmpty) {
    // A file of coins everywhere, so that an empty answer can only come from the bounds.
    std::string rows =
        "[[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1]]";
    std::string json = "{\"words\": [";
    // Two glyphs more than the grid holds, so the file has real coins at index 49, and the 0
    // expected there shows that they are cut off.
    for (int g = 0; g < kGlyphs + 2; ++g)
        json += (g > 0 ? "," : "") + rows;
    useFile(json + "]}");
    const KXSharedJsonData* data = KXSharedJsonData::sharedJsonData();

    struct Case {
        int glyph, row, column, value;
    };
    // Each index is tried just outside both ends while the others stay in range. If only a flat
    // offset were checked, column 5 of row 0 would land on the coin at row 1, column 0, so each
    // index needs its own bounds.
    const Case cases[] = {
        {0, 0, 0, 1},  {48, 6, 4, 1}, {49, 0, 0, 0}, {-1, 0, 0, 0},   {0, 7, 0, 0},
        {0, -1, 0, 0}, {0, 0, 5, 0},  {0, 0, -1, 0}, {1000, 3, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data->getPosValue(c.glyph, c.row, c.column), c.value)
            << "glyph " << c.glyph << " row " << c.row << " column " << c.column;
}

TEST_F(KXSharedJsonDataTest, ADamagedFileGivesWhatItCanWithOneLogLine) {
    struct Case {
        const char* name;
        GlyphFile file;
        std::vector<std::string> unread;  // glyph/row/column of the cells left empty
    };
    auto file = [](auto change) {
        GlyphFile f;
        change(f);
        return f;
    };
    // Cells whose file value is 0 read as 0 anyway, so they are not listed.
    auto nonZero = [](std::vector<std::string> cells, int g, int r0, int r1, int c0, int c1) {
        // The list comes in by value and goes back longer, so calls can be nested to add up
        // faults. Ranges include both ends: in glyph 12, row 3, columns 2 to 4 hold 2, 0 and 1, so
        // only 12/3/2 and 12/3/4 are listed.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (fileCell(g, r, c) != 0)
                    cells.push_back(std::to_string(g) + "/" + std::to_string(r) + "/" + std::to_string(c));
        return cells;
    };
    // A fault may cost only the cells it touches: the first two cells of the short row and glyphs
    // 41 to 48 behind the flat glyph 40 must still be read.
    const Case cases[] = {
        {"48 glyphs", file([](GlyphFile& f) { f.glyphs = 48; }), nonZero({}, 48, 0, 6, 0, 4)},
        {"a short row", file([](GlyphFile& f) {
             f.shortRowGlyph = 12;
             f.shortRow = 3;
             f.shortRowCells = 2;
         }),
         nonZero({}, 12, 3, 3, 2, 4)},
        {"a text cell", file([](GlyphFile& f) {
             f.textGlyph = 20;
             f.textRow = 1;
             f.textColumn = 0;
         }),
         nonZero({}, 20, 1, 1, 0, 0)},
        {"a glyph that is no array", file([](GlyphFile& f) { f.flatGlyph = 40; }),
         nonZero({}, 40, 0, 6, 0, 4)},
        {"all of them at once", file([](GlyphFile& f) {
             f.glyphs = 48;
             f.shortRowGlyph = 12;
             f.shortRow = 3;
             f.shortRowCells = 2;
             f.textGlyph = 20;
             f.textRow = 1;
             f.textColumn = 0;
         }),
         nonZero(nonZero(nonZero({}, 12, 3, 3, 2, 4), 20, 1, 1, 0, 0), 48, 0, 6, 0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the purge the previous case's instance would answer, and without clearing the
        // log its line would be counted again.
        KXSharedJsonData::purgeSharedJsonData();
        clearLog();
        useFile(c.file.text());
        std::vector<std::string> unread = cellsDifferingFromFile(KXSharedJsonData::sharedJsonData());
        std::sort(unread.begin(), unread.end());
        std::vector<std::string> expected = c.unread;
        std::sort(expected.begin(), expected.end());
        // A case whose damage met only zero cells would expect no difference and prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(unread, expected);
        // One line even for the case with three faults, so the report is per read and not per
        // fault.
        EXPECT_EQ(glyphLogLines(), 1);
    }
}

TEST_F(KXSharedJsonDataTest, AFileWithoutGlyphsLeavesEveryCellEmptyAndIsLogged) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
        const char* logged;
    };
    // The faults move inwards: no file, text that does not parse, a wrong top level, then a
    // missing or wrong words entry. The last two share a message because both leave no array to
    // read.
    const Case cases[] = {
        {"missing", nullptr, "missing"},
        {"empty", "", "not valid JSON"},
        {"cut short", "{\"words\": [[[1,1,1", "not valid JSON"},
        {"an array", "[[[[1,1,1,1,1]]]]", "not a JSON object"},
        {"no words", "{\"glyphs\": []}", "no \"words\" array"},
        {"words not an array", "{\"words\": {\"0\": 1}}", "no \"words\" array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXSharedJsonData::purgeSharedJsonData();
        clearLog();
        // For the file to be missing, both sources must go: a registered virtual file and the
        // generated asset, which is why the first case also moves the asset root.
        stage::FileUtils::get().clearVirtualFiles();
        if (c.contents == nullptr)
            stage::FileUtils::get().setAssetRoot("/nonexistent/assets");
        else
            useFile(c.contents);
        const KXSharedJsonData* data = KXSharedJsonData::sharedJsonData();
        // Even without glyphs there is an instance, and its cells read as 0.
        ASSERT_NE(data, nullptr);
        for (int g = 0; g < kGlyphs; ++g)
            EXPECT_TRUE(glyphEmpty(data, g)) << "glyph " << g;
        EXPECT_EQ(glyphLogLines(), 1);
        EXPECT_TRUE(logged(c.logged));
        // Put back so that only the missing case runs without the generated assets.
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
    }
}

}  // namespace
