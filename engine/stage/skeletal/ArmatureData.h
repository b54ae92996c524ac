#pragma once
// What one armature export holds, as the runtime keeps it: plain values read
// once from the file and shared (read-only) by every armature built from them,
// so removing an export never pulls data from under a living armature.

#include <map>
#include <string>
#include <vector>

namespace stage {

// One bone of the default pose, in its parent bone's space (y up, angles in
// radians, counter-clockwise).
struct BoneData {
    std::string name;
    // "" for a root bone.
    std::string parent;
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    // The angle of the bone's y axis (kX) and of its x axis (kY); equal values are a plain rotation.
    float skewX = 0;
    float skewY = 0;
    // Draw order among the armature's bones.
    int z = 0;
    // The sprite frame of the first display; "" when the bone displays nothing.
    std::string firstDisplayFrame;
};

struct FrameEventData {
    std::string name;
    // The bone whose key frame carries the event.
    std::string bone;
    int frame = 0;
};

struct MovementData {
    std::string name;
    // Frames at the export's frame rate, at least 1.
    int durationFrames = 1;
    bool loop = false;
    int blendFrames = 0;
    // The movement's own speed factor (multiplies the armature's).
    float speedScale = 1;
    // Sorted by frame; equal frames keep the order of the file.
    std::vector<FrameEventData> events;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60;
    // In the order of the file.
    std::vector<BoneData> bones;
    std::map<std::string, MovementData> movements;

    const BoneData* findBone(const std::string& boneName) const;
    const MovementData* findMovement(const std::string& movementName) const;
};

// Everything one export file brings.
struct ArmatureFileData {
    std::vector<ArmatureData> armatures;
    // The sheet lists as asset names (resolved against the export's folder), in file order.
    std::vector<std::string> sheets;
};

}  // namespace stage
