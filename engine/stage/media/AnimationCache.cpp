/*
 * Keeps animations under their names in one shared instance, which holds a reference to each until
 * its entry is replaced, removed or reset, so a caller that keeps a fetched pointer beyond that
 * needs its own reference.
 */
#include "stage/media/AnimationCache.h"

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"

namespace stage {

AnimationCache& AnimationCache::get() {
    return LazySingleton<AnimationCache>::get();
}

void AnimationCache::reset() {
    get().animations_.clear();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation == nullptr || name.empty()) {
        STAGE_LOG_WARN("animation", "an animation needs an animation and a name; '%s' ignored", name.c_str());
        return;
    }
    animations_[name] = RefPtr<Animation>(animation);
}

Animation* AnimationCache::animationByName(const char* name) const {
    // Tested first because a std::string must not be built from a null pointer.
    if (name == nullptr || *name == '\0') return nullptr;
    return animationByName(std::string(name));
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

}  // namespace stage
