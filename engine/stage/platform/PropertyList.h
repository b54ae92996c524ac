#pragma once
// XML property lists, the format of sprite-sheet lists, particle lists and the
// text table: a tree of dictionaries, arrays and scalars read once into plain values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/base/Geometry.h"

namespace stage {

enum class PlistType { None, Dict, Array, String, Integer, Real, Bool, Date, Data };

class PlistValue {
public:
    PlistValue() = default;
    static PlistValue makeDict() { return PlistValue(PlistType::Dict); }
    static PlistValue makeArray() { return PlistValue(PlistType::Array); }
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(std::int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBool(bool value);
    // Dates are kept as their ISO 8601 text.
    static PlistValue makeDate(std::string text);
    static PlistValue makeData(std::vector<std::uint8_t> bytes);

    PlistType type() const { return type_; }
    bool isNone() const { return type_ == PlistType::None; }
    bool isDict() const { return type_ == PlistType::Dict; }
    bool isArray() const { return type_ == PlistType::Array; }
    bool isString() const { return type_ == PlistType::String; }
    bool isInteger() const { return type_ == PlistType::Integer; }
    bool isReal() const { return type_ == PlistType::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isBool() const { return type_ == PlistType::Bool; }
    bool isDate() const { return type_ == PlistType::Date; }
    bool isData() const { return type_ == PlistType::Data; }

    // Scalars convert the way sheet and particle lists need (a number written as a
    // string still reads as a number); containers give "", 0 or false.
    std::string asString() const;
    std::int64_t asInt64() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    const std::vector<std::uint8_t>& asData() const { return bytes_; }

    // Null when absent or when this is not a dictionary.
    const PlistValue* find(const std::string& key) const;
    // Dictionary keys in file order; `items()` holds their values in the same order.
    const std::vector<std::string>& keys() const { return keys_; }
    // Array items, or dictionary values.
    const std::vector<PlistValue>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    // Null past the end.
    const PlistValue* at(std::size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }

    // A key already present keeps its place and takes the new value.
    void set(const std::string& key, PlistValue value);
    void append(PlistValue value);

private:
    explicit PlistValue(PlistType type) : type_(type) {}

    PlistType type_ = PlistType::None;
    std::string text_;
    std::int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
};

// Parses a whole document (a <plist> root holding one value, or a bare value
// element). Nothing is logged; the reason of a failure goes to `error`.
std::optional<PlistValue> parsePropertyList(const std::string& xml, std::string* error = nullptr);
// Reads the asset through FileUtils; a missing or malformed file is logged with its path.
std::optional<PlistValue> loadPropertyList(const std::string& name);

// The "{x,y}", "{w,h}" and "{{x,y},{w,h}}" strings of sheet lists; a malformed
// string is logged and reads as zeros.
Vec2 parsePlistPoint(const std::string& text);
Size parsePlistSize(const std::string& text);
Rect parsePlistRect(const std::string& text);

}  // namespace stage
