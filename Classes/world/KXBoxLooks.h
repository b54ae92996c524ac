#pragma once
// What the road objects' files share of a box's looks: the tags of the
// decorations both build and find, and the actions that repeat for ever.

#include "stage/actions/Actions.h"

namespace box_looks {

// Decoration children found again by tag.
constexpr int kTrailTag = 9;
constexpr int kThornTag = 18;
// One turn of a spinning box or decoration.
constexpr float kSpinSeconds = 0.3f;

inline stage::Action* forever(stage::FiniteTimeAction* step) {
    return stage::RepeatForever::create(step);
}

// Down by dy and back up, each half in halfCycle seconds; a negative dy goes up first.
inline stage::Action* bobForever(float dy, float halfCycle) {
    return forever(stage::Sequence::create(stage::MoveBy::create(halfCycle, {0, -dy}),
                                           stage::MoveBy::create(halfCycle, {0, dy})));
}

}  // namespace box_looks
