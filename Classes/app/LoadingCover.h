#pragma once
// What the loading covers show, the loading scene's and the run scene's alike: a
// tip in yellow that changes now and then, a running boy and "Loading...".

namespace stage {
class LabelTTF;
class Node;
}  // namespace stage

// Adds the tip label (with a first tip), the running boy and the "Loading..."
// label to the cover. Returns the tip label, or null when it cannot be made.
stage::LabelTTF* fillLoadingCover(stage::Node* cover);
// One of the tips "tip1" to "tip4" at random (the same may come twice in a row),
// in yellow; no text when the table lacks the key.
void showRandomTip(stage::LabelTTF* label);
