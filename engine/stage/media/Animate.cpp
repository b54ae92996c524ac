#include "stage/media/Animate.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"
#include "stage/media/Sprite.h"

namespace stage {

namespace {

constexpr float kBoundarySlack = 1e-4f;

}  // namespace

Animate* Animate::create(Animation* animation) {
    return createObject<Animate>(animation);
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

bool Animate::init(Animation* animation) {
    if (animation == nullptr) {
        STAGE_LOG_ERROR("animation", "cannot animate a null animation");
        return false;
    }
    if (!initWithDuration(animation->getDuration())) return false;
    animation->retain();
    animation_ = animation;
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shownUnit_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (target != nullptr && sprite_ == nullptr)
        STAGE_LOG_WARN("animation", "an animate action runs on a node that is not a sprite; nothing shown");
}

void Animate::update(float t) {
    if (sprite_ == nullptr || target_ == nullptr) return;
    const auto& frames = animation_->getFrames();
    const long frameCount = static_cast<long>(frames.size());
    const long units = frameCount * static_cast<long>(animation_->getLoops());
    // A frame boundary reached by a sum of float frame steps may fall a rounding
    // error short; the slack lets the next frame show on the step that reaches it.
    // t = 1 belongs to the last frame rather than to a new turn.
    const float position = t * static_cast<float>(units) + kBoundarySlack;
    const long unit = std::clamp(static_cast<long>(std::floor(position)), 0L, units - 1);
    if (unit == shownUnit_) return;
    shownUnit_ = unit;
    sprite_->setDisplayFrame(frames[static_cast<std::size_t>(unit % frameCount)].get());
}

Action* Animate::clone() const {
    return Animate::create(animation_);
}

}  // namespace stage
