#pragma once
// Shared by the skeletal tests: a headless engine with fresh file, frame and
// armature state, and small armature exports written as virtual files (each
// with its sheet list "<path without extension>0.plist"; the sheet's picture is
// left missing, which the frame cache tolerates).

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "stage/skeletal/Bone.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {

struct BonePlan {
    std::string name;
    std::string parent;
    float x = 0, y = 0;
    // Display frame size; 0 × 0 writes a bone without a display.
    float width = 0, height = 0;
    int z = 0;
    float kX = 0, kY = 0;
    float cX = 1, cY = 1;
};

struct EventPlan {
    EventPlan(std::string eventName, int eventFrame, std::string carrier = "")
        : name(std::move(eventName)), frame(eventFrame), bone(std::move(carrier)) {}
    std::string name;
    int frame = 0;
    std::string bone;  // "" = the first bone
};

struct MovementPlan {
    MovementPlan(std::string movementName, int frameCount, bool loops,
                 std::vector<EventPlan> frameEvents = {}, int blendFrames = 4, float speedScale = 1)
        : name(std::move(movementName)),
          frames(frameCount),
          loop(loops),
          events(std::move(frameEvents)),
          blend(blendFrames),
          speed(speedScale) {}
    std::string name;
    int frames = 30;
    bool loop = false;
    std::vector<EventPlan> events;
    int blend = 4;
    float speed = 1;
};

struct ExportPlan {
    std::string name;
    std::vector<BonePlan> bones;
    std::vector<MovementPlan> movements;
    int frameRate = 60;
};

inline std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

inline std::string displayFrameOf(const ExportPlan& plan, const BonePlan& bone) {
    return plan.name + "_" + bone.name + ".png";
}

inline std::string exportJson(const ExportPlan& plan, const std::string& sheetName) {
    std::string bones;
    for (const BonePlan& bone : plan.bones) {
        if (!bones.empty()) bones += ",";
        bones += R"({"name":")" + bone.name + R"(","parent":")" + bone.parent + R"(","x":)" + number(bone.x) +
                 R"(,"y":)" + number(bone.y) + R"(,"z":)" + std::to_string(bone.z) + R"(,"cX":)" +
                 number(bone.cX) + R"(,"cY":)" + number(bone.cY) + R"(,"kX":)" + number(bone.kX) +
                 R"(,"kY":)" + number(bone.kY) + R"(,"display_data":[)";
        if (bone.width > 0) bones += R"({"name":")" + displayFrameOf(plan, bone) + R"("})";
        bones += "]}";
    }
    std::string movements;
    for (const MovementPlan& move : plan.movements) {
        if (!movements.empty()) movements += ",";
        std::string boneFrames;
        for (const BonePlan& bone : plan.bones) {
            std::string keys = R"({"fi":0})";
            for (const EventPlan& event : move.events) {
                const std::string& carrier = event.bone.empty() ? plan.bones.front().name : event.bone;
                if (carrier == bone.name)
                    keys += R"(,{"fi":)" + std::to_string(event.frame) + R"(,"evt":")" + event.name + R"("})";
            }
            keys += R"(,{"fi":)" + std::to_string(move.frames) + "}";
            if (!boneFrames.empty()) boneFrames += ",";
            boneFrames += R"({"name":")" + bone.name + R"(","frame_data":[)" + keys + "]}";
        }
        movements += R"({"name":")" + move.name + R"(","dr":)" + std::to_string(move.frames) + R"(,"lp":)" +
                     (move.loop ? "true" : "false") + R"(,"to":)" + std::to_string(move.blend) + R"(,"sc":)" +
                     number(move.speed) + R"(,"mov_bone_data":[)" + boneFrames + "]}";
    }
    return R"({"frame_rate":)" + std::to_string(plan.frameRate) + R"(,"armature_data":[{"name":")" +
           plan.name + R"(","bone_data":[)" + bones + R"(]}],"animation_data":[{"name":")" + plan.name +
           R"(","mov_data":[)" + movements + R"(]}],"config_file_path":[")" + sheetName + R"("]})";
}

// A sheet list whose frames lie side by side in a picture that does not exist.
inline std::string sheetPlist(const ExportPlan& plan) {
    std::string frames;
    float x = 0;
    for (const BonePlan& bone : plan.bones) {
        if (bone.width <= 0) continue;
        const std::string w = number(bone.width), h = number(bone.height);
        frames += "<key>" + displayFrameOf(plan, bone) + "</key><dict><key>frame</key><string>{{" +
                  number(x) + ",0},{" + w + "," + h + "}}</string><key>offset</key><string>{0,0}</string>" +
                  "<key>rotated</key><false/><key>sourceSize</key><string>{" + w + "," + h +
                  "}</string></dict>";
        x += bone.width;
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>" +
           plan.name + "0.png</string><key>size</key><string>{1024,1024}</string></dict></dict></plist>";
}

// A figure of two bones (body with a head on top) and a few movements.
inline ExportPlan figure(const std::string& name) {
    ExportPlan plan;
    plan.name = name;
    plan.bones = {{"body", "", 0, 50, 100, 100}, {"head", "body", 0, 60, 40, 40, 1}};
    plan.movements = {{"stand", 40, true},
                      {"attack", 30, false, {{"fire", 12}, {"hit", 20, "head"}}},
                      {"be_hit", 20, false}};
    return plan;
}

// The engine's reset joins the loader thread before it empties the game-thread
// queue, so no completion of one test arrives in the next.
class SkeletalTest : public HeadlessEngine {
protected:
    static ArmatureDataManager& manager() { return ArmatureDataManager::get(); }

    // Writes `dir/<name>.ExportJson` and its sheet `dir/<name>0.plist`; returns the export's path.
    static std::string addExport(const ExportPlan& plan, const std::string& dir = "armature") {
        const std::string path = dir + "/" + plan.name + ".ExportJson";
        FileUtils::get().addVirtualFile(path, exportJson(plan, plan.name + "0.plist"));
        FileUtils::get().addVirtualFile(dir + "/" + plan.name + "0.plist", sheetPlist(plan));
        return path;
    }

    // Loads the export synchronously and builds one armature of it.
    static Armature* load(const ExportPlan& plan) {
        if (!manager().addArmatureFileInfo(addExport(plan))) return nullptr;
        return Armature::create(plan.name);
    }

    // A running scene with the node added to it.
    Scene* runWith(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        runScene(scene);
        return scene;
    }
};

}  // namespace stage::testing
