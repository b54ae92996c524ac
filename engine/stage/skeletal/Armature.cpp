#include "stage/skeletal/Armature.h"

#include <cmath>

#include "stage/base/Log.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "stage/skeletal/ArmatureData.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "stage/skeletal/Bone.h"

namespace stage {

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

// Bone space → parent bone space: the bone's x axis turned by kY, its y axis by
// kX (counter-clockwise, y up), scaled by cX and cY, then moved to (x, y).
AffineTransform localPose(const BoneData& bone) {
    return {bone.scaleX * std::cos(bone.skewY),
            bone.scaleX * std::sin(bone.skewY),
            -bone.scaleY * std::sin(bone.skewX),
            bone.scaleY * std::cos(bone.skewX),
            bone.x,
            bone.y};
}

// Node transforms have no shear, so a pose is kept as position, rotation and
// scale: exact unless the pose shears (kX ≠ kY, or a turned bone under a parent
// scaled unevenly). Positions, which the game reads, are always exact.
void placeNode(Node& node, const AffineTransform& pose, Vec2 shift) {
    node.setPosition(pose.tx + shift.x, pose.ty + shift.y);
    const float scaleX = std::hypot(pose.a, pose.b);
    if (scaleX == 0) {
        node.setScale(0, pose.d);
        return;
    }
    const float angle = std::atan2(pose.b, pose.a);
    node.setRotation(-angle * kRadiansToDegrees);
    node.setScale(scaleX, (pose.a * pose.d - pose.b * pose.c) / scaleX);
}

}  // namespace

Armature* Armature::create(const std::string& name) {
    return createObject<Armature>(name);
}

Armature::Armature() = default;

Armature::~Armature() {
    // A bone the game still holds must not reach back into a dead armature.
    for (const RefPtr<Bone>& bone : bones_)
        bone->armature_ = nullptr;
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    data_ = ArmatureDataManager::get().getArmatureData(name);
    if (!data_) {
        STAGE_LOG_WARN("armature", "armature '%s' is not loaded; nothing created", name.c_str());
        return false;
    }
    setName(name);
    // Armatures always pass their opacity and colour on (the bones do the same).
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    animation_ = std::make_unique<ArmatureAnimation>(*this);
    buildBones();
    return true;
}

const std::string& Armature::getArmatureName() const {
    return data_->name;
}

void Armature::buildBones() {
    const std::vector<BoneData>& bones = data_->bones;
    std::map<std::string, const BoneData*> byName;
    for (const BoneData& bone : bones)
        byName[bone.name] = &bone;
    std::vector<AffineTransform> poses;
    poses.reserve(bones.size());
    for (const BoneData& bone : bones) {
        AffineTransform pose = localPose(bone);
        // The reader breaks parent loops; the bound only keeps hand-made data from hanging here.
        std::size_t depth = 0;
        for (auto up = byName.find(bone.parent); up != byName.end() && depth < bones.size();
             up = byName.find(up->second->parent), ++depth)
            pose = localPose(*up->second) * pose;
        poses.push_back(pose);
    }

    bool any = false;
    Rect box;
    std::vector<AffineTransform> bonePoses;  // parallel to bones_
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = Bone::create(bones[i], this);
        if (bone == nullptr) continue;
        bones_.emplace_back(bone);
        bonePoses.push_back(poses[i]);
        boneByName_[bones[i].name] = bone;
        addChild(bone, bones[i].z);
        if (Sprite* display = bone->getDisplayRenderNode()) {
            const Size size = display->getContentSize();
            const Rect own = poses[i].apply(Rect(-size.width / 2, -size.height / 2, size.width, size.height));
            box = any ? box.unionWith(own) : own;
            any = true;
        }
    }

    // Content space starts at the box's corner; the anchor keeps the skeleton's
    // origin at the node's position.
    const Vec2 shift = -box.origin;
    for (std::size_t i = 0; i < bones_.size(); ++i)
        placeNode(*bones_[i], bonePoses[i], shift);
    setContentSize(box.size);
    setAnchorPoint({box.size.width > 0 ? shift.x / box.size.width : 0,
                    box.size.height > 0 ? shift.y / box.size.height : 0});
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = boneByName_.find(name);
    return it == boneByName_.end() ? nullptr : it->second;
}

void Armature::setBlendFunc(const BlendFunc& blend) {
    Node::setBlendFunc(blend);
    for (const RefPtr<Bone>& bone : bones_)
        if (Sprite* display = bone->getDisplayRenderNode()) display->setBlendFunc(blend);
}

void Armature::onEnter() {
    Node::onEnter();
    // Here rather than at creation: a cleanup drops the update, and a re-added armature needs it back.
    scheduleUpdate();
}

void Armature::update(float dt) {
    RefPtr<Armature> keepAlive(this);
    animation_->update(dt);
}

}  // namespace stage
