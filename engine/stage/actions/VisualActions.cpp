#include "stage/actions/VisualActions.h"

#include <algorithm>
#include <cmath>

#include "stage/core/Node.h"

namespace stage {

namespace {

// Rounded half away from zero and kept in range: an eased t beyond [0, 1] may
// overshoot. Clamping first lets the rounding be a truncation of value + 0.5,
// done in double so that the sum is exact (in float, 0.49999997 + 0.5 rounds up
// to 1); this is lround's result without the library call.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    if (t == 1.0f) return b;
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (!(value > 0.0f)) return 0;  // also NaN
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(static_cast<double>(value) + 0.5);
}

}  // namespace

// --- FadeTo -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    if (!initWithDuration(duration)) return false;
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) return;
    target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return createObject<FadeIn>(duration, std::uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createObject<FadeOut>(duration, std::uint8_t{0});
}

// --- TintTo -----------------------------------------------------------------------

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return createObject<TintTo>(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createObject<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    if (!initWithDuration(duration)) return false;
    end_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_ == nullptr) return;
    target_->setColor(
        {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// --- Blink ------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    return createObject<Blink>(duration, times);
}

bool Blink::init(float duration, int times) {
    if (!initWithDuration(duration)) return false;
    times_ = std::max(times, 0);
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (target_ == nullptr || times_ == 0) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    const float phase = t * static_cast<float>(times_);
    const bool firstHalf = phase - std::floor(phase) < 0.5f;
    target_->setVisible(firstHalf ? !originalVisible_ : originalVisible_);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- Show, Hide -------------------------------------------------------------------

Show* Show::create() {
    return createObject<Show>();
}

void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createObject<Hide>();
}

void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

}  // namespace stage
