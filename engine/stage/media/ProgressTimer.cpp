/*
 * Keeps a percentage, midpoint and change rate within their ranges and turns them into the
 * rectangle of a bar to show. The timer holds one reference to its sprite, taken in setSprite and
 * given back on replacement or destruction. Setters store clamped values; the rectangle is worked
 * out from them and the content size at each call.
 */
#include "stage/media/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"

namespace stage {

namespace {

Vec2 clampedToUnit(const Vec2& v) {
    return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f));
}

// The shown part of one axis, as [low, high] in 0..1: an extent that grows with
// the percentage where the axis changes, centred on the midpoint and pushed back
// inside the content where it would stick out.
void shownSpan(float midpoint, float rate, float fraction, float& low, float& high) {
    // With midpoint 0, rate 1 and fraction 0.3 the extent is 0.3, and the span -0.15..0.15 is
    // pushed to 0..0.3. Rate 0 gives extent 1 at any fraction.
    const float extent = (1.0f - rate) + rate * fraction;
    low = midpoint - extent * 0.5f;
    high = midpoint + extent * 0.5f;
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > 1) {
        low -= high - 1;
        high = 1;
    }
    // The extent is at most 1, so only rounding can leave low below 0 here.
    low = std::max(low, 0.0f);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createObject<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        STAGE_LOG_ERROR("progress", "a progress timer needs a sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN would pass through the clamp, so the old percentage stays.
    if (std::isnan(percentage)) return;
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = clampedToUnit(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = clampedToUnit(rate);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        STAGE_LOG_WARN("progress", "a progress timer cannot show a null sprite; kept its sprite");
        return;
    }
    if (sprite == sprite_) return;
    // Retained first, so a sprite kept alive only by the old one survives the swap.
    sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

Rect ProgressTimer::getBarShownRect() const {
    const float fraction = percentage_ / 100.0f;
    // Without this, rates below 1 on both axes would still show a part at 0 %.
    if (fraction <= 0) return Rect();
    float left = 0, right = 0, bottom = 0, top = 0;
    shownSpan(midpoint_.x, barChangeRate_.x, fraction, left, right);
    shownSpan(midpoint_.y, barChangeRate_.y, fraction, bottom, top);
    const Size& size = getContentSize();
    return Rect(left * size.width, bottom * size.height, (right - left) * size.width,
                (top - bottom) * size.height);
}

}  // namespace stage
