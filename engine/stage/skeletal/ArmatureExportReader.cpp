/*
 * Turns the JSON text of an armature export into plain data. Armatures and their bones are read
 * first, because the animations that follow are matched to them by name; sheet names are resolved
 * last. Small helpers fetch values by key and fall back when a key is absent or has the wrong
 * type. Unusable input sets an error and leaves the data empty, while a bad entry inside a usable
 * file is skipped or given a default, often with a warning.
 */
#include "stage/skeletal/ArmatureExportReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "stage/platform/FileUtils.h"

namespace stage {

namespace {

using Json = rapidjson::Value;

constexpr float kDefaultFrameRate = 60;

// The result points into the parsed document and is valid only while that lives. Array entries are
// passed in unchecked, so an entry such as 5 must read as one without members, because FindMember
// needs an object.
const Json* member(const Json& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Absent, wrongly typed and empty strings all come back empty, so callers treat an empty name as a
// missing one.
std::string stringOf(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                      : std::string();
}

float floatOf(const Json& object, const char* key, float fallback) {
    const Json* value = member(object, key);
    if (!value || !value->IsNumber()) return fallback;
    const double number = value->GetDouble();
    return std::isfinite(number) ? static_cast<float>(number) : fallback;
}

// Frame counts may be written as 12 or 12.0; anything else keeps the fallback.
int intOf(const Json& object, const char* key, int fallback) {
    const Json* value = member(object, key);
    if (!value || !value->IsNumber()) return fallback;
    const double number = value->GetDouble();
    // The bound keeps the rounded value inside a 32-bit int, whose maximum is 2147483647; 3e9
    // would not fit and gives the fallback.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) return fallback;
    // Rounds to the nearest whole number, halves away from zero: 12.4 gives 12 and 12.5 gives 13.
    return static_cast<int>(std::lround(number));
}

// Editors write the loop flag as a boolean or as 0/1.
bool boolOf(const Json& object, const char* key, bool fallback) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (value->IsBool()) return value->GetBool();
    if (value->IsNumber()) return value->GetDouble() != 0;
    return fallback;
}

const Json* arrayOf(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->IsArray() ? value : nullptr;
}

// Holds the state of a single read. Since run moves the result out, a Reader serves one call.
class Reader {
public:
    explicit Reader(const std::string& exportPath) : path_(exportPath) {}

    ArmatureExportReader::Result run(const std::string& json) {
        rapidjson::Document document;
        // The document dies when run returns, so the steps below copy the strings they keep
        // instead of pointing into it.
        document.Parse(json.c_str(), json.size());
        if (document.HasParseError()) {
            fail(std::string("not valid JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
                 " at offset " + std::to_string(document.GetErrorOffset()) + ")");
            return std::move(result_);
        }
        if (!document.IsObject()) {
            fail("the top level is not a JSON object");
            return std::move(result_);
        }
        readFile(document);
        return std::move(result_);
    }

private:
    void fail(std::string why) { result_.error = std::move(why); }
    void warn(std::string what) { result_.warnings.push_back(std::move(what)); }

    void readFile(const Json& root) {
        float frameRate = floatOf(root, "frame_rate", kDefaultFrameRate);
        if (frameRate <= 0) {
            warn("frame_rate " + std::to_string(frameRate) + " is not positive; 60 is used");
            frameRate = kDefaultFrameRate;
        }
        ArmatureFileData file;
        if (const Json* armatures = arrayOf(root, "armature_data")) {
            for (const Json& entry : armatures->GetArray())
                readArmature(entry, frameRate, file);
        }
        if (file.armatures.empty()) {
            fail("it holds no armature");
            return;
        }
        if (const Json* animations = arrayOf(root, "animation_data")) {
            for (const Json& entry : animations->GetArray())
                readAnimation(entry, file);
        }
        readSheets(root, file);
        // Set as the last step, so the data is filled only when no error was reported.
        result_.data = std::move(file);
    }

    void readArmature(const Json& entry, float frameRate, ArmatureFileData& file) {
        ArmatureData armature;
        armature.name = stringOf(entry, "name");
        armature.frameRate = frameRate;
        if (armature.name.empty()) {
            warn("an armature without a name is skipped");
            return;
        }
        for (const ArmatureData& other : file.armatures) {
            if (other.name == armature.name) {
                warn("armature '" + armature.name + "' appears twice; the second is skipped");
                return;
            }
        }
        if (const Json* bones = arrayOf(entry, "bone_data")) {
            for (const Json& boneEntry : bones->GetArray())
                readBone(boneEntry, armature);
        }
        // Waits until the bones are all read, because a child may be listed before its parent.
        repairParents(armature);
        file.armatures.push_back(std::move(armature));
    }

    void readBone(const Json& entry, ArmatureData& armature) {
        BoneData bone;
        bone.name = stringOf(entry, "name");
        if (bone.name.empty()) {
            warn("armature '" + armature.name + "': a bone without a name is skipped");
            return;
        }
        // The first bone of a name wins; names must be unique because parents are looked up by
        // name.
        if (armature.findBone(bone.name)) {
            warn("armature '" + armature.name + "': bone '" + bone.name +
                 "' appears twice; the second is skipped");
            return;
        }
        bone.parent = stringOf(entry, "parent");
        bone.x = floatOf(entry, "x", 0);
        bone.y = floatOf(entry, "y", 0);
        // Scales default to 1 and the other pose values to 0, so an entry with just a name gets a
        // neutral pose.
        bone.scaleX = floatOf(entry, "cX", 1);
        bone.scaleY = floatOf(entry, "cY", 1);
        bone.skewX = floatOf(entry, "kX", 0);
        bone.skewY = floatOf(entry, "kY", 0);
        bone.z = intOf(entry, "z", 0);
        // Only the first display is used. The emptiness check comes first because indexing an
        // empty rapidjson array is invalid.
        if (const Json* displays = arrayOf(entry, "display_data"); displays && !displays->Empty())
            bone.firstDisplayFrame = stringOf((*displays)[0], "name");
        armature.bones.push_back(std::move(bone));
    }

    // A parent that is missing, the bone itself or part of a loop makes the bone a
    // root, so every pose can be computed by walking up the chain.
    void repairParents(ArmatureData& armature) {
        // The first pass drops parents that name no bone or the bone itself, so each parent name
        // left can be found.
        for (BoneData& bone : armature.bones) {
            if (bone.parent.empty()) continue;
            if (!armature.findBone(bone.parent) || bone.parent == bone.name) {
                warn("armature '" + armature.name + "': bone '" + bone.name + "' has no parent '" +
                     bone.parent + "'; it becomes a root");
                bone.parent.clear();
            }
        }
        // The second pass walks up from each bone and clears its parent if a name repeats. With a
        // under b and b under a, the walk from a visits b and meets a again, so a becomes a root.
        // The later walk from b ends at a, because an empty parent name matches no bone, and b
        // stays under a.
        for (BoneData& bone : armature.bones) {
            std::set<std::string> seen{bone.name};
            for (const BoneData* up = armature.findBone(bone.parent); up != nullptr;
                 up = armature.findBone(up->parent)) {
                // The insertion fails once a name repeats, which also limits the walk to the
                // number of bones.
                if (seen.insert(up->name).second) continue;
                warn("armature '" + armature.name + "': bone '" + bone.name +
                     "' is part of a parent loop; it becomes a root");
                bone.parent.clear();
                break;
            }
        }
    }

    void readAnimation(const Json& entry, ArmatureFileData& file) {
        const std::string name = stringOf(entry, "name");
        auto armature = std::find_if(file.armatures.begin(), file.armatures.end(),
                                     [&](const ArmatureData& a) { return a.name == name; });
        // An entry without a name ends here too, since no stored armature has an empty name.
        if (armature == file.armatures.end()) {
            warn("animation '" + name + "' belongs to no armature of the file; skipped");
            return;
        }
        if (const Json* movements = arrayOf(entry, "mov_data")) {
            for (const Json& movement : movements->GetArray())
                readMovement(movement, *armature);
        }
    }

    // Key frames are read before the duration because they supply its default, and events are
    // filtered after it because it sets their limit.
    void readMovement(const Json& entry, ArmatureData& armature) {
        MovementData movement;
        movement.name = stringOf(entry, "name");
        if (movement.name.empty()) {
            warn("armature '" + armature.name + "': a movement without a name is skipped");
            return;
        }
        std::vector<FrameEventData> events;
        int lastKeyFrame = 0;
        if (const Json* bones = arrayOf(entry, "mov_bone_data")) {
            for (const Json& bone : bones->GetArray())
                readKeyFrames(bone, events, lastKeyFrame);
        }
        // Without dr the movement lasts to the highest key frame of its bones: with keys up to 20
        // on one bone and 35 on another it gets 35. If the only key is at 0, the result is 0 and
        // is raised to 1 below.
        movement.durationFrames = intOf(entry, "dr", lastKeyFrame);
        if (movement.durationFrames < 1) {
            warn("armature '" + armature.name + "': movement '" + movement.name +
                 "' lasts less than a frame; 1 is used");
            movement.durationFrames = 1;
        }
        movement.loop = boolOf(entry, "lp", false);
        movement.blendFrames = std::max(0, intOf(entry, "to", 0));
        movement.speedScale = floatOf(entry, "sc", 1);
        if (movement.speedScale <= 0) {
            warn("armature '" + armature.name + "': movement '" + movement.name + "' has speed " +
                 std::to_string(movement.speedScale) + "; 1 is used");
            movement.speedScale = 1;
        }
        for (FrameEventData& event : events) {
            // The end frame itself is allowed: with a duration of 20 an event at 20 stays and one
            // at 21 is dropped.
            if (event.frame > movement.durationFrames) {
                warn("armature '" + armature.name + "': event '" + event.name + "' at frame " +
                     std::to_string(event.frame) + " lies past the end of '" + movement.name + "'; dropped");
                continue;
            }
            movement.events.push_back(std::move(event));
        }
        // Events arrive bone by bone, so frames 0, 10 of one bone followed by 5, 10 of the next
        // become 0, 5, 10, 10. The stable sort keeps events of the same frame in bone order.
        std::stable_sort(movement.events.begin(), movement.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
        if (armature.movements.count(movement.name)) {
            warn("armature '" + armature.name + "': movement '" + movement.name +
                 "' appears twice; the second is skipped");
            return;
        }
        armature.movements.emplace(movement.name, std::move(movement));
    }

    // Called once per bone entry of a movement, adding to the same event list and maximum. The
    // bone name is recorded as written, without checking that the armature has it.
    static void readKeyFrames(const Json& bone, std::vector<FrameEventData>& events, int& lastKeyFrame) {
        const Json* frames = arrayOf(bone, "frame_data");
        if (!frames) return;
        const std::string boneName = stringOf(bone, "name");
        for (const Json& frame : frames->GetArray()) {
            // A missing or negative index counts as frame 0.
            const int index = std::max(0, intOf(frame, "fi", 0));
            lastKeyFrame = std::max(lastKeyFrame, index);
            std::string event = stringOf(frame, "evt");
            if (!event.empty()) events.push_back({std::move(event), boneName, index});
        }
    }

    void readSheets(const Json& root, ArmatureFileData& file) {
        const Json* sheets = arrayOf(root, "config_file_path");
        if (!sheets) return;
        for (const Json& sheet : sheets->GetArray()) {
            if (!sheet.IsString() || sheet.GetStringLength() == 0) {
                warn("a sheet entry that is not a file name is skipped");
                continue;
            }
            file.sheets.push_back(FileUtils::get().fullPathFromRelativeFile(sheet.GetString(), path_));
        }
    }

    std::string path_;
    ArmatureExportReader::Result result_;
};

}  // namespace

ArmatureExportReader::Result ArmatureExportReader::read(const std::string& json,
                                                        const std::string& exportPath) {
    return Reader(exportPath).run(json);
}

}  // namespace stage
