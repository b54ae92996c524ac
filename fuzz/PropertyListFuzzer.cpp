// Property lists (sprite sheets, particle lists, the text table): parsed, then
// every value read the ways the sheet, particle and text readers read them.

#include <string>

#include "FuzzSupport.h"
#include "stage/platform/PropertyList.h"
#include "stage/platform/StringDictionary.h"

namespace {

void readAll(const stage::PlistValue& value, int depth) {
    value.asString();
    value.asInt();
    value.asInt64();
    value.asFloat();
    value.asDouble();
    value.asBool();
    if (value.isString() && depth < 3) {
        stage::parsePlistPoint(value.asString());
        stage::parsePlistSize(value.asString());
        stage::parsePlistRect(value.asString());
    }
    FUZZ_CHECK(!value.isDict() || value.keys().size() == value.items().size());
    for (std::size_t i = 0; i < value.keys().size(); ++i)
        FUZZ_CHECK(value.find(value.keys()[i]) != nullptr);
    for (const stage::PlistValue& item : value.items())
        readAll(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    std::string error;
    const auto root = stage::parsePropertyList(fuzz::text(data, size), &error);
    if (!root) return 0;
    readAll(*root, 0);
    stage::StringDictionary texts;
    if (texts.init(*root)) texts.valueForKey("tip1");
    return 0;
}
