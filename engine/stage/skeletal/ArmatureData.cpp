/*
 * Finds bones by a scan in file order and movements by map lookup; the pointers returned point
 * into this data and last no longer than it.
 */
#include "stage/skeletal/ArmatureData.h"

namespace stage {

const BoneData* ArmatureData::findBone(const std::string& boneName) const {
    for (const BoneData& bone : bones)
        if (bone.name == boneName) return &bone;
    return nullptr;
}

const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    auto it = movements.find(movementName);
    return it == movements.end() ? nullptr : &it->second;
}

}  // namespace stage
