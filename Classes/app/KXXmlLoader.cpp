/*
 * Guards against a null path, then leaves reading and parsing to the dictionary class.
 */
#include "app/KXXmlLoader.h"

#include "stage/base/Log.h"

stage::StringDictionary* KXXmlLoader::getDictFromXml(const char* path) {
    if (path == nullptr) {
        STAGE_LOG_ERROR("text", "a property list was asked for without a path");
        return nullptr;
    }
    return stage::StringDictionary::createWithContentsOfFile(path);
}
