/*
 * Loads the text dictionary once and answers lookups by key. The lookups all end in getString0,
 * which handles a missing table, a null key and a missing key.
 */
#include "app/KXStaticData.h"

#include "app/KXXmlLoader.h"
#include "stage/base/Log.h"

namespace {
constexpr const char* kTag = "text";
constexpr const char* kTableFile = "cn_string.xml";
}  // namespace

KXStaticData::~KXStaticData() {
    if (texts) texts->release();
}

bool KXStaticData::init() {
    texts = KXXmlLoader::getDictFromXml(kTableFile);
    if (texts == nullptr) {
        STAGE_LOG_ERROR(kTag, "the text table '%s' could not be read; every text is missing", kTableFile);
        // The object is still made, with texts null; getString0 checks for that.
        return true;
    }
    // The loader's result is autoreleased, so it must be retained to outlive this call; the
    // destructor releases it.
    texts->retain();
    return true;
}

const char* KXStaticData::getString0(const char* key) {
    if (key == nullptr) {
        STAGE_LOG_ERROR(kTag, "a text was looked up without a key");
        return nullptr;
    }
    const char* text = texts ? texts->valueForKey(key) : nullptr;
    // The insert succeeds only for a key not yet in the set, which limits the warning to the first
    // miss.
    if (text == nullptr && reportedMissingKeys.insert(key).second)
        STAGE_LOG_WARN(kTag, "the text table has no key '%s'", key);
    return text;
}

const char* KXStaticData::getString1(const char* key) {
    return getString0(key);
}

const char* KXStaticData::getLabelText(const char* key) {
    const char* text = getString1(key);
    return text ? text : "";
}
