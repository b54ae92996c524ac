#pragma once
// A node that shows part of a sprite by a percentage: a bar that grows from a
// midpoint along the axes its change rate selects, or a radial sweep around the
// midpoint. Bars and cool-down dials of the HUD are these. The sprite is drawn in
// the timer's own space (its position is not used) and sizes the timer.

#include "stage/core/Node.h"
#include "stage/media/Sprite.h"

namespace stage {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    // Null (logged) for a null sprite. Radial, 0 %, midpoint (0.5, 0.5), rate (1, 1).
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer() = default;
    ~ProgressTimer() override;
    virtual bool initWithSprite(Sprite* sprite);

    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    // Clamped to [0, 100]; the getter returns the clamped value.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Where the bar starts growing (0..1 on each axis, (0, 0) = bottom-left) or
    // the centre of the sweep. Clamped to [0, 1].
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 grows the bar along it, 0 keeps it whole (clamped to [0, 1]).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // A radial sweep runs anticlockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }
    bool isReverseDirection() const { return reverseDirection_; }

    // A null sprite is logged and ignored; the content size follows the sprite.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    // The sprite shows colour and opacity set on the timer.
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    // What a renderer reads for a bar: the part of the content shown, in the
    // timer's own space (empty at 0 %, all of it at 100 %).
    Rect getBarShownRect() const;

private:
    Sprite* sprite_ = nullptr;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverseDirection_ = false;
};

}  // namespace stage
