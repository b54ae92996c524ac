/*
 * Builds one bone of an armature and keeps its sprite coloured by the bone and the armature
 * together. init stores the bone data it needs and, when a first display frame is named, adds a
 * sprite for it as a child; without a usable frame the bone is still a valid node that shows
 * nothing. Both setters store the bone's own value first, then push its product with the
 * armature's value to the sprite, so a change on the armature shows only when updateDisplayColor
 * runs again.
 */
#include "engine/skeletal/Bone.h"

#include "engine/base/Log.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/skeletal/Armature.h"
#include "engine/skeletal/ArmatureData.h"

namespace stage {

namespace {

// Rounds to the nearest step, as 127 is just under half of 255: 255 and x give x, while 128 and
// 128 give 16511 / 255 = 64.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

Bone* Bone::create(const BoneData& data, Armature* armature) {
    return createObject<Bone>(data, armature);
}

bool Bone::init(const BoneData& data, Armature* armature) {
    if (!Node::init()) return false;
    armature_ = armature;
    setName(data.name);
    parentBone_ = data.parent;
    firstDisplayFrame_ = data.firstDisplayFrame;
    if (firstDisplayFrame_.empty()) return true;
    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName(firstDisplayFrame_);
    if (frame == nullptr) {
        STAGE_LOG_WARN("armature",
                       "armature '%s' bone '%s': sprite frame '%s' is not loaded; the bone displays nothing",
                       armature ? armature->getArmatureName().c_str() : "", data.name.c_str(),
                       firstDisplayFrame_.c_str());
        return true;
    }
    display_ = Sprite::createWithSpriteFrame(frame);
    if (display_ == nullptr) return true;
    // Centred on the bone's origin.
    display_->setPosition(0, 0);
    addChild(display_);
    updateDisplayColor();
    return true;
}

void Bone::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    updateDisplayColor();
}

void Bone::setColor(const Color3B& color) {
    Node::setColor(color);
    updateDisplayColor();
}

void Bone::updateDisplayColor() {
    if (display_ == nullptr) return;
    const std::uint8_t armatureOpacity = armature_ ? armature_->getOpacity() : 255;
    const Color3B armatureColor = armature_ ? armature_->getColor() : Color3B::white();
    const Color3B& own = getColor();
    display_->setOpacity(multiply(armatureOpacity, getOpacity()));
    display_->setColor({multiply(armatureColor.r, own.r), multiply(armatureColor.g, own.g),
                        multiply(armatureColor.b, own.b)});
}

}  // namespace stage
