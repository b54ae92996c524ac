/*
 * Turns property-list XML into a tree of PlistValue and converts its scalars on request. The text
 * passes through tinyxml2 into a document that lives only inside parsePropertyList; PlistReader
 * walks it recursively and copies what it finds, so the result holds no pointers into the XML. The
 * first failure ends the walk and becomes the one error message, and no partial tree is returned.
 * Number parsing goes through std::from_chars, which ignores the locale, both while reading
 * elements and later when a string value is asked for a number. The brace strings for points,
 * sizes and rects have a small parser of their own.
 */
#include "stage/platform/PropertyList.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "plist";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars is locale-independent but refuses a leading '+'.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus, so from_chars refuses it instead of reading -5.
    // A lone "+" is also left in place and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// Succeeds only when the digits use up the whole trimmed text: " 42 " gives 42, while "12.5" stops
// at the dot and fails. Numbers beyond 64 bits fail too. After a failure `value` may hold a parsed
// prefix, so callers must not use it.
bool parseWholeInteger(std::string_view text, std::int64_t& value) {
    text = withoutPlus(trimmed(text));
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseWholeReal(std::string_view text, double& value) {
    text = withoutPlus(trimmed(text));
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The longest numeric prefix, as sheet lists sometimes write numbers as strings.
double leadingReal(std::string_view text) {
    // No result check is needed: from_chars leaves `value` untouched when nothing parses or the
    // number is out of range, so "12px" gives 12 and "px" gives 0.
    text = withoutPlus(trimmed(text));
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Casting a double that does not fit the integer type is undefined behaviour, so NaN and both ends
// are handled before the cast. In between, the fraction is cut off toward zero: -2.7 gives -2.
std::int64_t clampedToInt64(double value) {
    if (std::isnan(value)) return 0;
    // The largest int64 has no exact double; this literal rounds up to 2^63. That is why the test
    // below uses >=: 2^63 itself must not reach the cast.
    constexpr double kLimit = 9223372036854775807.0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// <data> content: Base64 with any white space between the characters.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& bytes) {
    // Each character adds six bits, and a byte leaves as soon as eight are waiting. For "TWE=", T
    // and W (19 and 22) make 1238 with 12 bits; shifting right by 4 gives 77. E (4) makes 79236
    // with 10 waiting bits; shifting by 2 and masking gives 97. The two bits left over are
    // dropped.
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        // Once a '=' was seen, only more '=' or white space may follow.
        if (digit < 0 || padding) return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // `bits` is never cleared, so bits of earlier bytes still sit above the wanted ones;
            // the mask removes them.
            bytes.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    return true;
}

// Text of an element, all its text and CDATA children joined; false when it holds elements.
bool elementText(const tinyxml2::XMLElement& element, std::string& text) {
    text.clear();
    // XML comments are neither elements nor text, so they are passed over and the text on both
    // sides of one is joined.
    for (const tinyxml2::XMLNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement()) return false;
        if (const tinyxml2::XMLText* part = child->ToText()) text += part->Value();
    }
    return true;
}

// Recursive descent over the elements: read picks the reader by tag name, and readDict and
// readArray call read again for their children. A failing level records its message through fail,
// and the levels above just return false, so the message names the innermost element at fault.
// `out` may be partly filled after a failure and must then be dropped.
class PlistReader {
public:
    bool read(const tinyxml2::XMLElement& element, PlistValue& out) {
        const std::string_view name = element.Name();
        if (name == "dict") return readDict(element, out);
        if (name == "array") return readArray(element, out);
        // Containers and booleans branch off before elementText, which would reject the child
        // elements a container is made of.
        if (name == "true" || name == "false") return readBool(element, name == "true", out);
        std::string text;
        if (!elementText(element, text)) return fail(element, "holds elements where text was expected");
        if (name == "string") {
            out = PlistValue::makeString(std::move(text));
        } else if (name == "integer") {
            std::int64_t value = 0;
            if (!parseWholeInteger(text, value)) return fail(element, "is not an integer: '" + text + "'");
            out = PlistValue::makeInteger(value);
        } else if (name == "real") {
            double value = 0;
            if (!parseWholeReal(text, value)) return fail(element, "is not a number: '" + text + "'");
            out = PlistValue::makeReal(value);
        } else if (name == "date") {
            out = PlistValue::makeDate(std::string(trimmed(text)));
        } else if (name == "data") {
            std::vector<std::uint8_t> bytes;
            if (!decodeBase64(text, bytes)) return fail(element, "is not Base64");
            out = PlistValue::makeData(std::move(bytes));
        } else {
            return fail(element, "is not a property-list element");
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool readDict(const tinyxml2::XMLElement& element, PlistValue& out) {
        out = PlistValue::makeDict();
        const tinyxml2::XMLElement* child = element.FirstChildElement();
        // Each round takes two sibling elements, a <key> and its value, then steps past both. A
        // repeated key goes through set, so the last value wins at the first one's position.
        while (child) {
            if (std::strcmp(child->Name(), "key") != 0)
                return fail(*child, "stands where a <key> was expected");
            std::string key;
            if (!elementText(*child, key)) return fail(*child, "holds elements");
            const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
            if (!valueElement) return fail(*child, "has no value: '" + key + "'");
            PlistValue value;
            if (!read(*valueElement, value)) return false;
            out.set(key, std::move(value));
            child = valueElement->NextSiblingElement();
        }
        return true;
    }

    bool readArray(const tinyxml2::XMLElement& element, PlistValue& out) {
        out = PlistValue::makeArray();
        for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            PlistValue value;
            if (!read(*child, value)) return false;
            out.append(std::move(value));
        }
        return true;
    }

    bool readBool(const tinyxml2::XMLElement& element, bool value, PlistValue& out) {
        std::string text;
        // Both <true/> and a <true> holding only white space pass; the tag name alone carries the
        // value, so any content is refused.
        if (!elementText(element, text) || !trimmed(text).empty()) return fail(element, "must be empty");
        out = PlistValue::makeBool(value);
        return true;
    }

    bool fail(const tinyxml2::XMLElement& element, const std::string& what) {
        error_ = "line " + std::to_string(element.GetLineNum()) + ": <" + element.Name() + "> " + what;
        return false;
    }

    std::string error_;
};

std::optional<PlistValue> failed(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// A tiny cursor over "{a,b}" and "{{a,b},{c,d}}".
class BraceReader {
public:
    explicit BraceReader(std::string_view text) : text_(text) {}

    bool pair(float& first, float& second) {
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }
    bool pairOfPairs(float& a, float& b, float& c, float& d) {
        return expect('{') && pair(a, b) && expect(',') && pair(c, d) && expect('}');
    }
    // Callers need this after a successful pair, which would otherwise accept "{1,2}abc".
    bool atEnd() {
        skipSpaces();
        return text_.empty();
    }

private:
    void skipSpaces() {
        while (!text_.empty() && isSpace(text_.front()))
            text_.remove_prefix(1);
    }
    bool expect(char c) {
        skipSpaces();
        if (text_.empty() || text_.front() != c) return false;
        text_.remove_prefix(1);
        return true;
    }
    bool number(float& value) {
        skipSpaces();
        text_ = withoutPlus(text_);
        auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
        // from_chars also accepts "inf" and "nan", which must not get into geometry.
        if (error != std::errc() || !std::isfinite(value)) return false;
        text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
        return true;
    }

    std::string_view text_;
};

void logMalformed(const char* what, const std::string& text) {
    STAGE_LOG_WARN(kTag, "malformed %s string '%s'; read as zeros", what, text.c_str());
}

}  // namespace

PlistValue PlistValue::makeString(std::string text) {
    PlistValue value(PlistType::String);
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeInteger(std::int64_t number) {
    PlistValue value(PlistType::Integer);
    value.integer_ = number;
    return value;
}

PlistValue PlistValue::makeReal(double number) {
    PlistValue value(PlistType::Real);
    value.real_ = number;
    return value;
}

PlistValue PlistValue::makeBool(bool flag) {
    PlistValue value(PlistType::Bool);
    value.boolean_ = flag;
    return value;
}

PlistValue PlistValue::makeDate(std::string text) {
    PlistValue value(PlistType::Date);
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeData(std::vector<std::uint8_t> bytes) {
    PlistValue value(PlistType::Data);
    value.bytes_ = std::move(bytes);
    return value;
}

std::string PlistValue::asString() const {
    switch (type_) {
        case PlistType::String:
        case PlistType::Date:
            return text_;
        case PlistType::Integer:
            return std::to_string(integer_);
        case PlistType::Real: {
            // to_chars writes the shortest text that reads back as the same double, at most 24
            // characters, so the buffer is large enough. 0.5 gives "0.5".
            char buffer[32];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, real_);
            return error == std::errc() ? std::string(buffer, end) : std::string();
        }
        case PlistType::Bool:
            return boolean_ ? "true" : "false";
        default:
            return {};
    }
}

double PlistValue::asDouble() const {
    switch (type_) {
        case PlistType::Integer:
            return static_cast<double>(integer_);
        case PlistType::Real:
            return real_;
        case PlistType::Bool:
            return boolean_ ? 1 : 0;
        case PlistType::String:
            return leadingReal(text_);
        default:
            return 0;
    }
}

std::int64_t PlistValue::asInt64() const {
    if (type_ == PlistType::Integer) return integer_;
    if (type_ == PlistType::String) {
        std::int64_t value = 0;
        // Whole integers skip the detour through double, which would round values above 2^53.
        // Other strings fall through: "12.7" gives 12, and a number too large for 64 bits ends at
        // the limit.
        if (parseWholeInteger(text_, value)) return value;
    }
    return clampedToInt64(asDouble());
}

// Clamps instead of wrapping: 3000000000 reads as 2147483647.
int PlistValue::asInt() const {
    const std::int64_t value = asInt64();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float PlistValue::asFloat() const {
    return static_cast<float>(asDouble());
}

bool PlistValue::asBool() const {
    if (type_ == PlistType::Bool) return boolean_;
    if (type_ == PlistType::String) {
        const std::string_view text = trimmed(text_);
        if (text == "true" || text == "YES" || text == "yes") return true;
    }
    // Strings not matched above count by their leading number: "1" is true, while "0", "no" and
    // "TRUE" are false.
    return asDouble() != 0;
}

// A linear search, so code that needs every entry does better walking keys() and items() side by
// side. The pointer leads into items_, and adding a key later may move the items and leave it
// dangling.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != PlistType::Dict) return nullptr;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

void PlistValue::set(const std::string& key, PlistValue value) {
    if (type_ != PlistType::Dict) return;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return;
        }
    }
    // keys_ and items_ grow together, because find pairs them by index.
    keys_.push_back(key);
    items_.push_back(std::move(value));
}

void PlistValue::append(PlistValue value) {
    // Appending to a dictionary would add an item without a key and break that pairing.
    if (type_ != PlistType::Array) return;
    items_.push_back(std::move(value));
}

std::optional<PlistValue> parsePropertyList(const std::string& xml, std::string* error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return failed(error, std::string("not well-formed XML: ") + document.ErrorStr());
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return failed(error, "no root element");
    const tinyxml2::XMLElement* valueElement = root;
    if (std::strcmp(root->Name(), "plist") == 0) {
        valueElement = root->FirstChildElement();
        if (!valueElement) return failed(error, "<plist> holds no value");
        if (valueElement->NextSiblingElement()) return failed(error, "<plist> holds more than one value");
    }
    PlistReader reader;
    PlistValue value;
    if (!reader.read(*valueElement, value)) return failed(error, reader.error());
    return value;
}

std::optional<PlistValue> loadPropertyList(const std::string& name) {
    const FileUtils& files = FileUtils::get();
    const std::string path = files.fullPathForFilename(name);
    // Checked first so that a missing file is logged as not found, not as damaged XML.
    if (!files.isFileExist(name)) {
        STAGE_LOG_WARN(kTag, "property list '%s' not found", path.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<PlistValue> value = parsePropertyList(files.getStringFromFile(name), &error);
    if (!value) STAGE_LOG_WARN(kTag, "property list '%s' is damaged: %s", path.c_str(), error.c_str());
    return value;
}

Vec2 parsePlistPoint(const std::string& text) {
    float x = 0, y = 0;
    BraceReader reader(text);
    if (reader.pair(x, y) && reader.atEnd()) return {x, y};
    logMalformed("point", text);
    // Returns fresh zeros, not x and y: for "{3,q}" x already holds 3 when the parse fails.
    return {};
}

Size parsePlistSize(const std::string& text) {
    float width = 0, height = 0;
    BraceReader reader(text);
    if (reader.pair(width, height) && reader.atEnd()) return {width, height};
    logMalformed("size", text);
    return {};
}

Rect parsePlistRect(const std::string& text) {
    float x = 0, y = 0, width = 0, height = 0;
    BraceReader reader(text);
    if (reader.pairOfPairs(x, y, width, height) && reader.atEnd()) return {x, y, width, height};
    logMalformed("rect", text);
    return {};
}

}  // namespace stage
