#pragma once
// Reads animation packs (small XML files listing sprite sheets and named frame
// animations) into the engine's sprite-frame and animation caches, and hands out
// a fresh animate action by name. Reached through Singleton<AnimatePacker3>.
// Everything loaded stays in the engine's caches; the loader itself keeps nothing
// between two loads.

#include <string>
#include <vector>

#include "app/ZQAnimate.h"

namespace stage {
class Animate;
}
namespace tinyxml2 {
class XMLElement;
}

class AnimatePacker3 {
public:
    // A pack that cannot be read loads nothing. Parts of a malformed pack (a
    // missing element, a frame no sheet brought) are skipped with a log line.
    void loadAnimations(const char* path);
    // A new autoreleased action that plays the animation once, or null when no
    // pack registered the name.
    stage::Animate* getAnimate(const char* name);

private:
    void readSheetNames(const tinyxml2::XMLElement* root, const char* path);
    void readAnimations(const tinyxml2::XMLElement* root, const char* path);
    void loadSheets(const char* path) const;
    void registerAnimations(const char* path) const;

    std::vector<std::string> plists;
    std::vector<ZQAnimate> animates;
};
