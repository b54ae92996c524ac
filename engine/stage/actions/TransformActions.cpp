/*
 * Stores the goals of the scale and rotation leaves. A factory that takes one scale or factor
 * passes it on for both axes, and each `init` fills its part of `state_` only after the duration
 * was accepted.
 */
#include "stage/actions/TransformActions.h"

namespace stage {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createObject<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!initWithDuration(duration)) return false;
    state_.scale = {scaleX, scaleY, 1, 1};
    return true;
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createObject<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createObject<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    if (!initWithDuration(duration)) return false;
    // Factors, not a final scale: 2 on a node that starts at scale 3 ends at 6.
    state_.scale = {factorX, factorY, 1, 1};
    return true;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createObject<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    // Kept as given: the shorter way round depends on the node's own rotation, which is not known
    // before the start.
    state_.rotate = {degrees, 0, 0};
    return true;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    state_.rotate = {degrees, 0, 0};
    return true;
}

}  // namespace stage
