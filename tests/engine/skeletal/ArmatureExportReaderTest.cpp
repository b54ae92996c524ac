/*
 * Feeds JSON text straight to ArmatureExportReader::read and checks the Result, without files, a
 * manager or a scene. The path argument serves to resolve sheet names: its directory goes in front
 * of them. A readable document gives data, with warnings for damaged parts, while an unusable one
 * gives no data and an error text. The tests go from a complete export through one that leaves out
 * many values to unusable documents, and end with a damaged one that must still load.
 */
#include "stage/skeletal/ArmatureExportReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage {
namespace {

using Result = ArmatureExportReader::Result;

// Matches a part of the text, so the tests fix the subject of a warning and not its wording.
bool warned(const Result& result, const std::string& fragment) {
    for (const std::string& warning : result.warnings)
        if (warning.find(fragment) != std::string::npos) return true;
    return false;
}

// The weapon bone's values and the frame rate of 30 differ from the reader's defaults, so a field
// that was not read shows up as a wrong value.
TEST(ArmatureExportReaderTest, ReadsTheDocumentedSubset) {
    const std::string json = R"({
      "frame_rate": 30,
      "armature_data": [
        { "name": "boy1",
          "bone_data": [
            { "name": "body", "parent": "", "x": 0, "y": 40, "z": 0, "cX": 1, "cY": 1, "kX": 0, "kY": 0,
              "display_data": [ { "name": "boy1_body.png" }, { "name": "boy1_body_2.png" } ] },
            { "name": "weapon", "parent": "body", "x": 12.5, "y": -3, "z": 2, "cX": 0.5, "cY": 2,
              "kX": 0.25, "kY": 0.5, "display_data": [] }
          ] }
      ],
      "animation_data": [
        { "name": "boy1",
          "mov_data": [
            { "name": "run", "dr": 30, "lp": true, "to": 4, "sc": 1.5,
              "mov_bone_data": [
                { "name": "body", "frame_data": [ { "fi": 0 }, { "fi": 12, "evt": "hit" }, { "fi": 30 } ] },
                { "name": "weapon", "frame_data": [ { "fi": 5, "evt": "swing" }, { "fi": 12, "evt": "clang" } ] }
              ] },
            { "name": "death", "dr": 40, "lp": false, "to": 0, "sc": 1, "mov_bone_data": [] }
          ] }
      ],
      "config_file_path": [ "boy10.plist", "boy11.plist" ]
    })";

    const Result result = ArmatureExportReader::read(json, "armature/boy1.ExportJson");

    ASSERT_TRUE(result.data) << result.error;
    EXPECT_TRUE(result.warnings.empty());
    // Sheet names are relative to the export, so the armature/ of its path is put in front of
    // them.
    EXPECT_EQ(result.data->sheets,
              (std::vector<std::string>{"armature/boy10.plist", "armature/boy11.plist"}));
    ASSERT_EQ(result.data->armatures.size(), 1u);
    const ArmatureData& boy = result.data->armatures[0];
    EXPECT_EQ(boy.name, "boy1");
    // frame_rate stands once at the top of the document, outside the armature, and ends up in the
    // armature's data.
    EXPECT_EQ(boy.frameRate, 30);
    ASSERT_EQ(boy.bones.size(), 2u);
    // The bone lists two displays, and the first one counts.
    EXPECT_EQ(boy.bones[0].firstDisplayFrame, "boy1_body.png");
    const BoneData& weapon = boy.bones[1];
    EXPECT_EQ(weapon.parent, "body");
    EXPECT_FLOAT_EQ(weapon.x, 12.5f);
    EXPECT_FLOAT_EQ(weapon.y, -3);
    EXPECT_EQ(weapon.z, 2);
    EXPECT_FLOAT_EQ(weapon.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(weapon.scaleY, 2);
    EXPECT_FLOAT_EQ(weapon.skewX, 0.25f);
    EXPECT_FLOAT_EQ(weapon.skewY, 0.5f);
    // An empty display_data is legal: it gives no frame name and, as checked above, no warning.
    EXPECT_EQ(weapon.firstDisplayFrame, "");

    const MovementData* run = boy.findMovement("run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->durationFrames, 30);
    EXPECT_TRUE(run->loop);
    EXPECT_EQ(run->blendFrames, 4);
    EXPECT_FLOAT_EQ(run->speedScale, 1.5f);
    // All bones' events in frame order; equal frames keep the file's order.
    ASSERT_EQ(run->events.size(), 3u);
    // swing is at frame 5 and comes first although its bone is listed second. hit and clang share
    // frame 12, and hit precedes because body is listed before weapon; a sort that is not stable
    // could swap them.
    EXPECT_EQ(run->events[0].name, "swing");
    EXPECT_EQ(run->events[0].bone, "weapon");
    EXPECT_EQ(run->events[0].frame, 5);
    EXPECT_EQ(run->events[1].name, "hit");
    EXPECT_EQ(run->events[2].name, "clang");
    const MovementData* death = boy.findMovement("death");
    ASSERT_NE(death, nullptr);
    EXPECT_FALSE(death->loop);
    EXPECT_TRUE(death->events.empty());
}

TEST(ArmatureExportReaderTest, MissingValuesTakeTheirDefaults) {
    const std::string json = R"({
      "armature_data": [ { "name": "a", "bone_data": [ { "name": "root" } ] } ],
      "animation_data": [ { "name": "a", "mov_data": [
        { "name": "idle", "lp": 1,
          "mov_bone_data": [ { "name": "root", "frame_data": [ { "fi": 0 }, { "fi": 24, "evt": "" } ] } ] } ] } ]
    })";

    const Result result = ArmatureExportReader::read(json, "a.ExportJson");

    ASSERT_TRUE(result.data) << result.error;
    const ArmatureData& a = result.data->armatures[0];
    // The document gives no frame_rate, so 60 is used.
    EXPECT_EQ(a.frameRate, 60);
    EXPECT_EQ(a.bones[0].parent, "");
    // A missing scale must become 1 and not 0, which would shrink the bone to nothing.
    EXPECT_FLOAT_EQ(a.bones[0].scaleX, 1);
    EXPECT_FLOAT_EQ(a.bones[0].scaleY, 1);
    EXPECT_FLOAT_EQ(a.bones[0].skewX, 0);
    const MovementData* idle = a.findMovement("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop) << "a numeric loop flag";
    EXPECT_EQ(idle->durationFrames, 24) << "without dr: the last key frame";
    EXPECT_EQ(idle->blendFrames, 0);
    EXPECT_FLOAT_EQ(idle->speedScale, 1);
    EXPECT_TRUE(idle->events.empty()) << "an empty event name is no event";
    EXPECT_TRUE(result.data->sheets.empty());
}

TEST(ArmatureExportReaderTest, UnusableFilesReportWhy) {
    // In order: an empty text, JSON cut short, an array at the top level, no armature_data at all,
    // a list with nothing usable in it (one entry has no name, the other is a number), and an
    // armature_data that is not a list.
    const char* cases[] = {
        "",
        "{ \"armature_data\": [ ",
        "[1, 2, 3]",
        "{ \"frame_rate\": 60 }",
        "{ \"armature_data\": [ { \"bone_data\": [] }, 7 ] }",
        "{ \"armature_data\": \"boy1\" }",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        const Result result = ArmatureExportReader::read(json, "broken.ExportJson");
        EXPECT_FALSE(result.data);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(ArmatureExportReaderTest, DamagedPartsAreSkippedOrRepairedWithAWarning) {
    const std::string json = R"({
      "frame_rate": -5,
      "armature_data": [ { "name": "m", "bone_data": [
        { "name": "body", "parent": "ghost" },
        { "name": "a", "parent": "b" },
        { "name": "b", "parent": "a" },
        { "name": "body" },
        { "x": 3 },
        { "name": "arm", "parent": "body", "x": "far", "display_data": [ { "name": 5 } ] }
      ] } ],
      "animation_data": [
        { "name": "other", "mov_data": [ { "name": "x", "dr": 10 } ] },
        { "name": "m", "mov_data": [
          { "name": "attack", "dr": 0, "sc": 0 },
          { "name": "late", "dr": 10,
            "mov_bone_data": [ { "name": "body", "frame_data": [ { "fi": 10, "evt": "end" }, { "fi": 11, "evt": "past" } ] } ] },
          { "name": "late", "dr": 99 }
        ] }
      ],
      "config_file_path": [ "m0.plist", 4, "" ]
    })";

    const Result result = ArmatureExportReader::read(json, "dir/m.ExportJson");

    // Damage costs only the parts concerned; the document as a whole still loads.
    ASSERT_TRUE(result.data) << result.error;
    const ArmatureData& m = result.data->armatures[0];
    // A negative rate is replaced by 60, the same value as for a missing one.
    EXPECT_EQ(m.frameRate, 60);
    // Six entries go in. The second body and the entry with only an x drop out, which leaves body,
    // a, b and arm.
    ASSERT_EQ(m.bones.size(), 4u);  // the duplicate and the nameless bone are skipped
    EXPECT_EQ(m.findBone("body")->parent, "") << "unknown parent";
    // a and b name each other as parent. Which link is cut is left open, as long as one of them
    // becomes a root, so that walking up the parents comes to an end.
    EXPECT_TRUE(m.findBone("a")->parent.empty() || m.findBone("b")->parent.empty()) << "a loop is broken";
    // A value of the wrong type counts as missing: the text "far" gives 0, and the number 5 as a
    // display name gives no frame name.
    EXPECT_FLOAT_EQ(m.findBone("arm")->x, 0);
    EXPECT_EQ(m.findBone("arm")->firstDisplayFrame, "");
    // A length of 0 is raised to one frame and a speed of 0 becomes 1, so that playback can
    // advance and end.
    EXPECT_EQ(m.findMovement("attack")->durationFrames, 1);
    EXPECT_FLOAT_EQ(m.findMovement("attack")->speedScale, 1);
    const MovementData* late = m.findMovement("late");
    // The length is inclusive: with dr 10 the event at frame 10 stays, and the one at frame 11 is
    // dropped because it lies beyond the end.
    ASSERT_EQ(late->events.size(), 1u);
    EXPECT_EQ(late->events[0].name, "end");
    EXPECT_EQ(late->durationFrames, 10) << "the first of two movements of one name";
    // The number 4 and the empty string are no sheet names and are skipped.
    EXPECT_EQ(result.data->sheets, std::vector<std::string>{"dir/m0.plist"});

    // Repairs must leave a trace in the warnings. The fragment "other" stands for the animation
    // entry whose armature is not in the document.
    for (const char* fragment : {"frame_rate", "ghost", "loop", "appears twice", "without a name", "other",
                                 "past", "less than a frame", "speed", "sheet"})
        EXPECT_TRUE(warned(result, fragment)) << fragment;
}

}  // namespace
}  // namespace stage
