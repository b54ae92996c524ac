/*
 * Builds a bone node from its exported data and, when the data names a display, attaches a sprite
 * for that frame. A bone that gets no sprite is still created and keeps the frame name.
 */
#include "stage/skeletal/Bone.h"

#include "stage/base/Log.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureData.h"

namespace stage {

Bone* Bone::create(const BoneData& data, Armature* armature) {
    return createObject<Bone>(data, armature);
}

bool Bone::init(const BoneData& data, Armature* armature) {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    armature_ = armature;
    setName(data.name);
    parentBone_ = data.parent;
    firstDisplayFrame_ = data.firstDisplayFrame;
    if (firstDisplayFrame_.empty()) return true;
    // The frame must be in the cache by now, because init does not look again later.
    SpriteFrame* frame = SpriteFrameCache::get().spriteFrameByName(firstDisplayFrame_);
    if (frame == nullptr) {
        STAGE_LOG_WARN("armature",
                       "armature '%s' bone '%s': sprite frame '%s' is not loaded; the bone displays nothing",
                       armature ? armature->getArmatureName().c_str() : "", data.name.c_str(),
                       firstDisplayFrame_.c_str());
        // Reports success, so a missing picture does not cost the armature the bone itself.
        return true;
    }
    display_ = Sprite::createWithSpriteFrame(frame);
    if (display_ == nullptr) return true;
    // Centred on the bone's origin.
    display_->setPosition(0, 0);
    addChild(display_);
    return true;
}

}  // namespace stage
