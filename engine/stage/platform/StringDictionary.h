#pragma once
// A key → text dictionary read from a property list: the game's text table.
// Texts are owned by the dictionary, so the C strings it hands out stay valid
// for as long as the dictionary lives.

#include <cstddef>
#include <string>
#include <unordered_map>

#include "stage/base/Ref.h"
#include "stage/platform/PropertyList.h"

namespace stage {

class StringDictionary : public Ref {
public:
    // Null (logged) when the file is missing, malformed or not a dictionary.
    static StringDictionary* createWithContentsOfFile(const std::string& name);
    // Null (logged) when `root` is not a dictionary.
    static StringDictionary* createWithDictionary(const PlistValue& root);

    // Null when absent; the same pointer for every lookup of a key.
    const char* valueForKey(const std::string& key) const;
    std::size_t count() const { return texts_.size(); }

    StringDictionary() = default;
    bool init(const PlistValue& root);

private:
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace stage
