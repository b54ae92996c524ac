/*
 * Reshapes linear progress with stateless functions that start at 0 and end at 1, up to float
 * rounding; `easeBy` picks one by its enum value.
 */
#include "stage/core/EaseCurves.h"

#include <cmath>
#include <numbers>

namespace stage {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float easeSineIn(float t) {
    return 1 - std::cos(t * kHalfPi);
}

float easeSineOut(float t) {
    return std::sin(t * kHalfPi);
}

float easeBackIn(float t) {
    // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float easeBackOut(float t) {
    // Equal to 1 - easeBackIn(1 - t), written out with u running from -1 to 0.
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

// Four arcs of decreasing height: the main drop, then bounces of 1/4, 1/16 and 1/64.
float easeBounceOut(float t) {
    // k is d squared, so the drop reaches 1 at t = 1/d. Each later arc meets 1 where it joins its
    // neighbour: in the second, u is 0.5/d at the edge and k * u * u + 0.75 = 1.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        const float u = t - 1.5f / d;
        return k * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return k * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return k * u * u + 0.984375f;
}

float easeBounceIn(float t) {
    return 1 - easeBounceOut(1 - t);
}

float easeBy(EaseCurve curve, float t) {
    switch (curve) {
        case EaseCurve::SineIn:
            return easeSineIn(t);
        case EaseCurve::SineOut:
            return easeSineOut(t);
        case EaseCurve::BackIn:
            return easeBackIn(t);
        case EaseCurve::BackOut:
            return easeBackOut(t);
        case EaseCurve::BounceOut:
            return easeBounceOut(t);
        case EaseCurve::BounceIn:
            return easeBounceIn(t);
    }
    // A value outside the enum leaves progress linear.
    return t;
}

}  // namespace stage
