/*
 * Fills a grid of glyph cells from a JSON file during init and answers lookups into it by glyph,
 * row and column. The readers nest: the "words" array hands each glyph, and each glyph each row,
 * its own slice of the flat grid to write into. They share one tally of unreadable cells, which
 * becomes a single warning at the end. Damage costs only the cells it touches, while a missing or
 * unparsable file leaves the grid as it was; init succeeds either way.
 */
#include "world/KXSharedJsonData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <string>

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace {

constexpr const char* kTag = "glyphs";
// The pool grows by further chunks of this size, so it does not limit the file's length.
constexpr std::size_t kParseChunkBytes = 1024;
constexpr int kCellsPerGlyph = KXSharedJsonData::kGlyphRows * KXSharedJsonData::kGlyphColumns;
constexpr int kCellCount = KXSharedJsonData::kGlyphCount * kCellsPerGlyph;

using JsonAllocator = rapidjson::MemoryPoolAllocator<>;
using JsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, JsonAllocator>;
using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, JsonAllocator>;

// The cells a damaged file could not give and where the first gap was, so that the
// whole file costs one log line however much of it is wrong. Only the first gap's
// description is ever built.
struct UnreadCells {
    int count = 0;
    std::string firstGap;

    // The callers' lambdas capture locals by reference, so `where` has to be called here and not
    // stored. An empty firstGap means no gap so far, so a description must never be empty.
    template <class Describe>
    void add(int cells, const Describe& where) {
        if (firstGap.empty()) firstGap = where();
        count += cells;
    }
};

std::string glyphName(int glyph) {
    return "glyph " + std::to_string(glyph);
}

std::string rowName(int glyph, int row) {
    return glyphName(glyph) + " row " + std::to_string(row);
}

// `cells` are the row's five cells in the grid; an unreadable cell keeps its value.
void readRow(const JsonValue& row, int glyph, int rowIndex, int* cells, UnreadCells& unread) {
    if (!row.IsArray()) {
        unread.add(KXSharedJsonData::kGlyphColumns,
                   [&] { return rowName(glyph, rowIndex) + " is not an array"; });
        return;
    }
    for (int column = 0; column < KXSharedJsonData::kGlyphColumns; ++column) {
        // Tested before the index, as rapidjson asserts on an index past the end. A row of 3 cells
        // where 5 are due adds 2 to the count in one go; cells beyond the fifth are ignored.
        if (static_cast<rapidjson::SizeType>(column) >= row.Size()) {
            unread.add(KXSharedJsonData::kGlyphColumns - column, [&] {
                return rowName(glyph, rowIndex) + " has " + std::to_string(column) + " cells";
            });
            return;
        }
        const JsonValue& cell = row[static_cast<rapidjson::SizeType>(column)];
        // IsInt also turns down 1.0, true and "1". The loop goes on, so one bad cell does not cost
        // the rest of its row.
        if (!cell.IsInt()) {
            unread.add(1, [&] {
                return rowName(glyph, rowIndex) + " cell " + std::to_string(column) + " is not an integer";
            });
            continue;
        }
        cells[column] = cell.GetInt();
    }
}

void readGlyph(const JsonValue& rows, int glyph, int* cells, UnreadCells& unread) {
    if (!rows.IsArray()) {
        unread.add(kCellsPerGlyph, [&] { return glyphName(glyph) + " is not an array of rows"; });
        return;
    }
    for (int row = 0; row < KXSharedJsonData::kGlyphRows; ++row) {
        if (static_cast<rapidjson::SizeType>(row) >= rows.Size()) {
            // Rows already read stay; the missing ones count with all their columns.
            unread.add((KXSharedJsonData::kGlyphRows - row) * KXSharedJsonData::kGlyphColumns,
                       [&] { return glyphName(glyph) + " has " + std::to_string(row) + " rows"; });
            return;
        }
        readRow(rows[static_cast<rapidjson::SizeType>(row)], glyph, row,
                cells + row * KXSharedJsonData::kGlyphColumns, unread);
    }
}

// The root must already be known to be an object, since FindMember asserts on anything else.
void readWords(const JsonDocument& root, int* cells, UnreadCells& unread) {
    const auto words = root.FindMember("words");
    if (words == root.MemberEnd() || !words->value.IsArray()) {
        unread.add(kCellCount, [] { return "no \"words\" array"; });
        return;
    }
    const JsonValue& glyphs = words->value;
    for (int glyph = 0; glyph < KXSharedJsonData::kGlyphCount; ++glyph) {
        if (static_cast<rapidjson::SizeType>(glyph) >= glyphs.Size()) {
            unread.add((KXSharedJsonData::kGlyphCount - glyph) * kCellsPerGlyph,
                       [&] { return "\"words\" has " + std::to_string(glyph) + " glyphs"; });
            return;
        }
        readGlyph(glyphs[static_cast<rapidjson::SizeType>(glyph)], glyph, cells + glyph * kCellsPerGlyph,
                  unread);
    }
}

}  // namespace

// A failed load is only logged, so the object is still usable without glyphs.
bool KXSharedJsonData::init() {
    loadJsonFile();
    return true;
}

void KXSharedJsonData::loadJsonFile() {
    const stage::FileUtils& files = stage::FileUtils::get();
    const std::string path = files.fullPathForFilename(kGlyphFile);
    if (!files.isFileExist(path)) {
        STAGE_LOG_WARN(kTag, "'%s' is missing: the road lays no coin glyphs", kGlyphFile);
        return;
    }
    const std::string text = files.getStringFromFile(path);
    // The document and its pool live only for this read: the grid is all that stays.
    JsonAllocator allocator(kParseChunkBytes);
    // The document draws on the allocator, which is declared first so that it is destroyed last.
    JsonDocument document(&allocator);
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        STAGE_LOG_WARN(kTag, "'%s' is not valid JSON (%s at byte %zu): the road lays no coin glyphs",
                       kGlyphFile, rapidjson::GetParseError_En(document.GetParseError()),
                       document.GetErrorOffset());
        return;
    }
    // Valid JSON may also be a bare array or number, which parses without error.
    if (!document.IsObject()) {
        STAGE_LOG_WARN(kTag, "'%s' is not a JSON object: the road lays no coin glyphs", kGlyphFile);
        return;
    }
    UnreadCells unread;
    readWords(document, glyphCells, unread);
    if (unread.count == 0) return;
    STAGE_LOG_WARN(kTag, "'%s': %d of %d glyph cells unreadable and left empty (first: %s)", kGlyphFile,
                   unread.count, kCellCount, unread.firstGap.c_str());
}

// Has to match the readers' layout: with five columns, row 2 column 3 is cell 2 * 5 + 3 = 13 of
// its glyph. Any index out of range gives 0, not a neighbouring glyph's cell.
int KXSharedJsonData::getPosValue(int glyph, int row, int column) const {
    if (glyph < 0 || glyph >= kGlyphCount || row < 0 || row >= kGlyphRows || column < 0 ||
        column >= kGlyphColumns)
        return 0;
    return glyphCells[(glyph * kGlyphRows + row) * kGlyphColumns + column];
}
