#pragma once
// The text table: every text the player reads, looked up by key in the asset
// "cn_string.xml", read once on first use. The code holds keys only, so the
// language of the game is the content of that file.

#include <set>
#include <string>

#include "stage/base/LazySingleton.h"
#include "stage/platform/StringDictionary.h"

class KXStaticData {
public:
    // Made on the first call; lives until GameServices resets it.
    static KXStaticData* sharedStaticData() { return &stage::LazySingleton<KXStaticData>::get(); }
    // Releases the table; the next sharedStaticData reads the file again.
    static void purgeSharedStaticData() { stage::LazySingleton<KXStaticData>::destroy(); }

    ~KXStaticData();

    // Reads the file. A missing or unreadable file leaves the table empty
    // (logged), so every lookup then misses; it never refuses.
    bool init();

    // The text of the key, owned by the table (the same pointer for every lookup
    // of a key), or null when the key is missing; a missing key is logged once.
    const char* getString0(const char* key);
    const char* getString1(const char* key);
    // For texts put on a label: the empty text instead of null when the key is missing.
    const char* getLabelText(const char* key);

private:
    stage::StringDictionary* texts = nullptr;  // retained
    std::set<std::string> reportedMissingKeys;
};
