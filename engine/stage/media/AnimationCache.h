#pragma once
// Animations registered by name, for the game to fetch and play anywhere.

#include <map>
#include <string>

#include "stage/media/Animation.h"

namespace stage {

template <class T>
class LazySingleton;

class AnimationCache {
    // The one instance is made by the form.
    friend class LazySingleton<AnimationCache>;

public:
    static AnimationCache& get();
    // Forgets every animation (tests, and a fresh start of the engine).
    static void reset();

    // A later animation of the same name replaces the earlier one; a null
    // animation or an empty name is logged and ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when absent (and for a null or empty name); borrowed from the cache.
    Animation* animationByName(const char* name) const;
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    std::size_t getAnimationCount() const { return animations_.size(); }

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

private:
    AnimationCache() = default;

    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace stage
