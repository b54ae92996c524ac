#pragma once
// One bone of an armature: a node child of its armature placed at the bone's
// default pose (its parent chain already applied), showing its first display as
// a sprite child. Being a node, it runs actions and converts points like any
// node; its tag is free for the game. Its opacity and colour always pass to its
// display, multiplied with the armature's (opacity 0 hides the bone's part).

#include <string>

#include "stage/core/Node.h"

namespace stage {

class Armature;
class Sprite;
struct BoneData;

class Bone : public Node {
public:
    // Built by its armature.
    static Bone* create(const BoneData& data, Armature* armature);
    Bone() = default;
    bool init(const BoneData& data, Armature* armature);
    using Node::init;

    const std::string& getBoneName() const { return getName(); }
    Armature* getArmature() const { return armature_; }
    // The bone above this one in the pose ("" for a root).
    const std::string& getParentBoneName() const { return parentBone_; }

    // The sprite showing the first display; null when the bone displays nothing
    // (no display in the export, or its frame was not in the frame cache).
    Sprite* getDisplayRenderNode() const { return display_; }
    bool displaysNothing() const { return display_ == nullptr; }
    // As the export names it, even when the frame could not be found.
    const std::string& getFirstDisplayFrameName() const { return firstDisplayFrame_; }

private:
    friend class Armature;

    // Cleared by the armature when it dies.
    Armature* armature_ = nullptr;
    std::string parentBone_;
    std::string firstDisplayFrame_;
    // A child of this bone, so the bone's list of children holds it.
    Sprite* display_ = nullptr;
};

}  // namespace stage
