/*
 * Flattens the top level of a property-list dictionary into a hash map of texts. Both create
 * functions reject a root that is not a dictionary before building the object, and init fills the
 * map that valueForKey searches.
 */
#include "stage/platform/StringDictionary.h"

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {

namespace {
constexpr const char* kTag = "plist";
}

StringDictionary* StringDictionary::createWithContentsOfFile(const std::string& name) {
    std::optional<PlistValue> root = loadPropertyList(name);
    if (!root) return nullptr;
    if (!root->isDict()) {
        STAGE_LOG_WARN(kTag, "'%s' holds no dictionary; no texts loaded",
                       FileUtils::get().fullPathForFilename(name).c_str());
        return nullptr;
    }
    return createObject<StringDictionary>(*root);
}

StringDictionary* StringDictionary::createWithDictionary(const PlistValue& root) {
    if (!root.isDict()) {
        STAGE_LOG_WARN(kTag, "a text dictionary needs a dictionary value");
        return nullptr;
    }
    return createObject<StringDictionary>(root);
}

bool StringDictionary::init(const PlistValue& root) {
    if (!root.isDict()) return false;
    const auto& keys = root.keys();
    const auto& values = root.items();
    // keys and values run in parallel, so one index serves both.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Nested containers have no text; a scalar keeps its text form.
        if (values[i].isDict() || values[i].isArray()) {
            STAGE_LOG_WARN(kTag, "text '%s' is not a string; skipped", keys[i].c_str());
            continue;
        }
        // Numbers and booleans become text here, so an integer 5 is stored as "5"; <data> yields
        // an empty text.
        texts_[keys[i]] = values[i].asString();
    }
    return true;
}

const char* StringDictionary::valueForKey(const std::string& key) const {
    auto it = texts_.find(key);
    // An empty text comes back as "", distinct from the null of an absent key.
    return it == texts_.end() ? nullptr : it->second.c_str();
}

}  // namespace stage
