#pragma once
// A frame-by-frame animation: sprite frames shown in turn, each for the same
// delay. It holds its frames, so it keeps playing after their sheet has left the
// frame cache.

#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/media/SpriteFrame.h"

namespace stage {

class Animation : public Ref {
public:
    // Null entries are skipped (logged); null when no frame is left.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    // Looks each name up in the frame cache; a missing one is skipped with a log
    // line, and null comes back (logged) when none of them exists.
    static Animation* createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops = 1);
    Animation() = default;
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    // Every frame once per loop, each for the delay.
    float getDuration() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
};

}  // namespace stage
