#pragma once
// Plays an animation on a sprite: each frame once, in order, for the
// animation's delay (duration = frames × delay × loops). The last frame stays on
// the sprite when the action ends, and also when it is stopped early.

#include "stage/core/Action.h"
#include "stage/media/Animation.h"

namespace stage {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null (logged) for a null animation.
    static Animate* create(Animation* animation);
    Animate() = default;
    ~Animate() override;
    bool init(Animation* animation);

    // A target that is not a sprite is logged and left alone.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;
    Sprite* sprite_ = nullptr;
    // The frame step last shown (counting across loops), −1 before the first.
    long shownUnit_ = -1;
};

}  // namespace stage
