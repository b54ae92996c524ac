#pragma once
// The easing curves, for progress t in [0, 1]: shared by the ease actions and
// the runner, which steps eased engine kinds as plain records.

#include <cstdint>

namespace stage {

float easeSineIn(float t);   // 1 − cos(tπ/2)
float easeSineOut(float t);  // sin(tπ/2)
float easeBackIn(float t);   // overshoot 1.70158 below 0 at the start
float easeBackOut(float t);  // overshoot 1.70158 above 1 near the end
float easeBounceOut(float t);
float easeBounceIn(float t);

enum class EaseCurve : std::uint8_t { SineIn, SineOut, BackIn, BackOut, BounceOut, BounceIn };

float easeBy(EaseCurve curve, float t);

}  // namespace stage
