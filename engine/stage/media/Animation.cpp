/*
 * Builds an animation from sprite frames or their names and works out its running time. Names are
 * resolved through the shared frame cache and then take the same path as frames, so init applies
 * its rules to both. Order and repeated frames are kept.
 */
#include "stage/media/Animation.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/media/SpriteFrameCache.h"

namespace stage {

namespace {

constexpr const char* kTag = "animation";

}  // namespace

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createObject<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops) {
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName(name);
        if (frame == nullptr) {
            STAGE_LOG_WARN(kTag, "animation frame '%s' is not in the frame cache; skipped", name.c_str());
            continue;
        }
        frames.push_back(frame);
    }
    // If no name was found the list is empty here, and init turns it down.
    return createWithSpriteFrames(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames) {
        if (frame == nullptr) {
            STAGE_LOG_WARN(kTag, "a null animation frame was skipped");
            continue;
        }
        frames_.emplace_back(frame);
    }
    // Animate divides by the frame count when it picks a frame, so an empty animation must not
    // exist.
    if (frames_.empty()) {
        STAGE_LOG_ERROR(kTag, "an animation without frames is not built");
        return false;
    }
    delayPerUnit_ = std::max(0.0f, delayPerUnit);
    // Zero loops would leave Animate no valid step to clamp to.
    loops_ = std::max(1u, loops);
    return true;
}

float Animation::getDuration() const {
    // Eight frames at 0.125 s, played twice, last 2 s.
    return static_cast<float>(frames_.size()) * delayPerUnit_ * static_cast<float>(loops_);
}

}  // namespace stage
