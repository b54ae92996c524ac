#pragma once
// A skeletal figure built from loaded armature data: a node whose children are
// its bones in their default pose, with the playback of its movements. Its
// content size and anchor are the bounding box of the default pose's displays
// (fixed at creation), so the skeleton's origin sits at the node's position.
// Opacity and colour always cascade to every bone's display. Playback advances in
// the armature's own per-frame update, so it stops only with the armature's
// tree (a freeze), never with its parent's timers or actions.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/core/Node.h"

namespace stage {

class ArmatureAnimation;
class Bone;
struct ArmatureData;

class Armature : public Node {
public:
    // Null (logged) when no loaded export has an armature of that name.
    static Armature* create(const std::string& name);
    Armature();
    ~Armature() override;
    bool init(const std::string& name);
    using Node::init;

    const std::string& getArmatureName() const;
    const ArmatureData& getArmatureData() const { return *data_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // Null when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;

    // Also the blend function of every bone display.
    void setBlendFunc(const BlendFunc& blend) override;

    void onEnter() override;
    void update(float dt) override;

private:
    void buildBones();

    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    // Children of this node, in the export's order (held here too, so a bone
    // taken off by the game does not leave a dangling entry).
    std::vector<RefPtr<Bone>> bones_;
    std::map<std::string, Bone*> boneByName_;
};

}  // namespace stage
