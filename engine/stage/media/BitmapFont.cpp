/*
 * Turns the text of a bitmap font description into lookup tables for glyphs, kerning pairs and
 * page pictures. load looks in a process-wide cache first and on a miss reads the file, hands the
 * text to parse and stores the result; parse cuts each line into a tag and key-value fields with
 * splitRecord, and the number readers convert those fields. Fonts are handed out as shared const
 * objects, so one that is in use survives purgeCache. The cache takes no lock, so loading and
 * purging must not overlap between threads.
 */
#include "stage/media/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "font";

using Fields = std::map<std::string, std::string>;

std::map<std::string, std::shared_ptr<const BitmapFont>>& fontCache() {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> cache;
    return cache;
}

// Two spellings of one path, such as fonts/./a.fnt and fonts/a.fnt, normalise to the same key, so
// the file is parsed once.
std::string cacheKey(const std::string& fntFile) {
    return std::filesystem::path(FileUtils::get().fullPathForFilename(fntFile))
        .lexically_normal()
        .generic_string();
}

// The carriage return counts as space because std::getline strips only the newline, and a file
// with CRLF line ends would otherwise leave it stuck to the last value.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// `tag key=value key="quoted value" ...`; the tag comes back, the pairs go to `fields`.
std::string splitRecord(const std::string& line, Fields& fields) {
    std::size_t at = 0;
    auto skipSpaces = [&] {
        while (at < line.size() && isSpace(line[at]))
            ++at;
    };
    skipSpaces();
    const std::size_t tagStart = at;
    while (at < line.size() && !isSpace(line[at]))
        ++at;
    std::string tag = line.substr(tagStart, at - tagStart);
    while (true) {
        skipSpaces();
        if (at >= line.size()) break;
        const std::size_t keyStart = at;
        while (at < line.size() && line[at] != '=' && !isSpace(line[at]))
            ++at;
        std::string key = line.substr(keyStart, at - keyStart);
        // A bare word is kept with an empty value, which both number readers treat as absent.
        if (at >= line.size() || line[at] != '=') {
            fields[key] = "";
            continue;
        }
        ++at;
        std::string value;
        if (at < line.size() && line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            // An unclosed quote takes the rest of the line as the value.
            const std::size_t end = close == std::string::npos ? line.size() : close;
            value = line.substr(at + 1, end - at - 1);
            at = close == std::string::npos ? line.size() : close + 1;
        } else {
            const std::size_t valueStart = at;
            while (at < line.size() && !isSpace(line[at]))
                ++at;
            value = line.substr(valueStart, at - valueStart);
        }
        fields[key] = value;
    }
    return tag;
}

// Writes out only when the whole field is a finite number, so on failure the caller's default
// stays; 12px fails because parsing stops at the p.
bool readNumber(const Fields& fields, const char* key, float& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(it->second.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Base ten and whole field only: 1.5 and 0x20 both fail, and out is then left alone.
bool readInteger(const Fields& fields, const char* key, long& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    if (end == nullptr || *end != '\0') return false;
    out = value;
    return true;
}

bool isCodePoint(long value) {
    return value >= 0 && value <= 0x10FFFF;
}

}  // namespace

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& fntFile) {
    const std::string key = cacheKey(fntFile);
    auto& cache = fontCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string text = FileUtils::get().getStringFromFile(fntFile);
    if (text.empty()) {
        STAGE_LOG_ERROR(kTag, "bitmap font '%s' is missing or empty", fntFile.c_str());
        return nullptr;
    }
    std::optional<BitmapFont> font = parse(text, fntFile);
    // Failures are not cached, so a later call tries the file again.
    if (!font) return nullptr;
    auto shared = std::make_shared<const BitmapFont>(std::move(*font));
    cache.emplace(key, shared);
    return shared;
}

void BitmapFont::purgeCache() {
    fontCache().clear();
}

std::optional<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& fntFile) {
    BitmapFont font;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        Fields fields;
        const std::string tag = splitRecord(line, fields);
        if (tag == "common") {
            readNumber(fields, "lineHeight", font.lineHeight_);
            readNumber(fields, "base", font.base_);
        } else if (tag == "page") {
            long id = 0;
            auto file = fields.find("file");
            if (!readInteger(fields, "id", id) || file == fields.end() || file->second.empty()) {
                STAGE_LOG_WARN(kTag, "%s:%d: malformed page line skipped", fntFile.c_str(), lineNumber);
                continue;
            }
            font.pages_[static_cast<int>(id)] =
                FileUtils::get().fullPathFromRelativeFile(file->second, fntFile);
        } else if (tag == "char") {
            long id = 0;
            long page = 0;
            BitmapGlyph glyph;
            // The chain stops at the first missing or malformed field, and only a complete glyph
            // is stored. The offsets and page below are optional and keep their zero defaults. A
            // width or height of 0 is accepted, as a space may have no picture.
            const bool complete = readInteger(fields, "id", id) && isCodePoint(id) &&
                                  readNumber(fields, "x", glyph.rect.origin.x) &&
                                  readNumber(fields, "y", glyph.rect.origin.y) &&
                                  readNumber(fields, "width", glyph.rect.size.width) &&
                                  readNumber(fields, "height", glyph.rect.size.height) &&
                                  readNumber(fields, "xadvance", glyph.xAdvance);
            if (!complete || glyph.rect.size.width < 0 || glyph.rect.size.height < 0) {
                STAGE_LOG_WARN(kTag, "%s:%d: malformed char line skipped", fntFile.c_str(), lineNumber);
                continue;
            }
            readNumber(fields, "xoffset", glyph.xOffset);
            readNumber(fields, "yoffset", glyph.yOffset);
            if (readInteger(fields, "page", page)) glyph.page = static_cast<int>(page);
            // A repeated id overwrites the earlier glyph.
            font.glyphs_[static_cast<char32_t>(id)] = glyph;
        } else if (tag == "kerning") {
            long first = 0;
            long second = 0;
            float amount = 0;
            // The code point test comes before the casts, since a negative id would turn into a
            // large char32_t.
            if (readInteger(fields, "first", first) && readInteger(fields, "second", second) &&
                readNumber(fields, "amount", amount) && isCodePoint(first) && isCodePoint(second))
                font.kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
        }
    }
    if (font.glyphs_.empty()) {
        STAGE_LOG_ERROR(kTag, "bitmap font '%s' has no glyphs", fntFile.c_str());
        return std::nullopt;
    }
    // Covers a missing, zero or negative height; with glyphs 18 and 24 high, the line height
    // becomes 24.
    if (!(font.lineHeight_ > 0)) {
        float tallest = 0;
        for (const auto& entry : font.glyphs_)
            tallest = std::max(tallest, entry.second.rect.size.height);
        STAGE_LOG_WARN(kTag, "bitmap font '%s' has no line height; using its tallest glyph (%g)",
                       fntFile.c_str(), static_cast<double>(tallest));
        font.lineHeight_ = tallest;
    }
    return font;
}

// The pointer leads into this font's own map, so it lasts no longer than the font; hold the
// shared_ptr while using it.
const BitmapGlyph* BitmapFont::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The pair is ordered: an amount stored for (A, V) is not found for (V, A), which gives 0 unless
// it has its own entry.
float BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0f : it->second;
}

}  // namespace stage
