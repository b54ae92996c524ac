#pragma once
// Reads a property-list file among the assets into a text dictionary.

#include "stage/platform/StringDictionary.h"

class KXXmlLoader {
public:
    // A new autoreleased dictionary, or null (logged) when the path is null or the
    // file is missing, malformed or holds no dictionary.
    static stage::StringDictionary* getDictFromXml(const char* path);
};
