// The armature exports of the generated asset set, read through the runtime:
// the contract between the generator and the reader (docs/asset-formats.md).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SkeletalFixture.h"

namespace stage {
namespace {

// The directory scan and the existence check need this root in front, while the paths handed to
// the manager are relative to it.
const std::string kAssetRoot = std::string(RUNNER_BINARY_DIR) + "/assets";

class GeneratedArmaturesTest : public testing::SkeletalTest {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so without a built asset
    // set each test is reported as skipped, not failed. One file, boy1, stands for the whole set.
    void SetUp() override {
        SkeletalTest::SetUp();
        if (!std::filesystem::exists(kAssetRoot + "/armature/boy1.ExportJson"))
            GTEST_SKIP() << "no generated asset set in " << kAssetRoot << " (build the 'assets' target)";
        // Comes after the base SetUp, which gives the test fresh file state. From here
        // "armature/boy1.ExportJson" resolves below the generated assets.
        FileUtils::get().setAssetRoot(kAssetRoot);
    }

    // Returns paths relative to the asset root. The story export lies outside the scanned folder
    // and is put in by hand. The iterator visits entries in no specified order and does not
    // descend into subfolders, so callers must not depend on the order.
    static std::vector<std::string> exportPaths() {
        std::vector<std::string> paths{"gameStory/story_bs.ExportJson"};
        for (const auto& entry : std::filesystem::directory_iterator(kAssetRoot + "/armature"))
            if (entry.path().extension() == ".ExportJson")
                paths.push_back("armature/" + entry.path().filename().string());
        return paths;
    }

    // Counts a line with this tag whatever its text or severity, over everything logged so far in
    // the test.
    bool armatureWarnings() const {
        for (const auto& line : logLines())
            if (line.tag == "armature") return true;
        return false;
    }

    // Plays the movement once on a running armature; the first end event it sends
    // and the number of frame events before it.
    struct Ending {
        // Start doubles as "no end seen": if the step limit runs out, the type still differs from
        // both Complete and LoopComplete and the caller's check fails.
        MovementEventType type = MovementEventType::Start;
        float seconds = 0;
        int frameEvents = 0;
    };
    Ending playToTheEnd(Armature* armature, const std::string& movement, float speed) {
        Ending ending;
        bool ended = false;
        armature->getAnimation()->setSpeedScale(speed);
        armature->getAnimation()->setMovementEventCallback(
            [&](Armature*, MovementEventType type, const std::string&) {
                // Keeps the first end event; a looping movement could send another one.
                if (type == MovementEventType::Start || ended) return;
                ending.type = type;
                ended = true;
            });
        // Stops counting at the end event, so the events of a loop's second round are not added to
        // the first.
        armature->getAnimation()->setFrameEventCallback([&](Bone*, const std::string&, int, int) {
            if (!ended) ++ending.frameEvents;
        });
        armature->getAnimation()->play(movement);
        // The limit is 1000 steps of 0.01 s, or 10 s of engine time, so a movement that never ends
        // fails the test instead of hanging it.
        for (int step = 1; step <= 1000 && !ended; ++step) {
            stepFrames(1, 0.01f);
            // Engine time, not movement time: an end in step 50 gives 0.5 s whatever the speed
            // scale.
            ending.seconds = step * 0.01f;
        }
        return ending;
    }
};

TEST_F(GeneratedArmaturesTest, EveryExportLoadsAndEveryMovementEndsAsItsLoopFlagSays) {
    const std::vector<std::string> paths = exportPaths();
    // The story export plus at least 18 from the folder. Without this floor an almost empty folder
    // would pass with hardly anything checked.
    ASSERT_GE(paths.size(), 19u);
    Scene* scene = Scene::create();
    runScene(scene);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(manager().addArmatureFileInfo(path));
        // "armature/boy1.ExportJson" gives "boy1": an export must hold an armature named like its
        // file.
        const std::string name = std::filesystem::path(path).stem().string();
        Armature* armature = Armature::create(name);
        ASSERT_NE(armature, nullptr);
        EXPECT_GT(armature->getContentSize().width, 0);
        EXPECT_GT(armature->getContentSize().height, 0);
        scene->addChild(armature);
        for (const auto& [movementName, movement] : armature->getArmatureData().movements) {
            SCOPED_TRACE(movementName);
            const Ending ending = playToTheEnd(armature, movementName, 1.0f);
            EXPECT_EQ(ending.type,
                      movement.loop ? MovementEventType::LoopComplete : MovementEventType::Complete);
            // Equality catches an event that is lost, sent twice or sent after the end.
            EXPECT_EQ(ending.frameEvents, static_cast<int>(movement.events.size()));
        }
        armature->removeFromParent(true);
    }
    EXPECT_FALSE(armatureWarnings()) << "the generated exports read without a warning";
}

TEST_F(GeneratedArmaturesTest, MovementsWhoseEndTheGameWaitsForComplete) {
    struct Case {
        const char* armature;
        std::vector<const char*> movements;
        float speed;
        // The limit of 10 matches the step cap and so asks just for an end before it; boy1's 1.0
        // is a real time limit.
        float under;  // seconds
    };
    const std::vector<Case> cases = {
        {"boy1", {"ATTACK_1", "ATTACK_2", "ATTACK_3", "ATTACK_4", "jump_attack_1", "attack_X_1"}, 1.2f, 1.0f},
        {"boy1_bs", {"be_hit", "bs_ac", "attak_Z_1b", "attak_Z_2b", "attak_Z_3b"}, 1.2f, 10},
        {"boss", {"attack", "be_hit", "jump"}, 1.0f, 10},
        {"boss1", {"attack", "be_hit", "attack_0"}, 1.0f, 10},
        {"cw1", {"ATK"}, 1.0f, 10},
        {"zadan", {"Za_1", "Za_2", "Za_3"}, 1.0f, 10},
    };
    Scene* scene = Scene::create();
    runScene(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armature);
        ASSERT_TRUE(manager().addArmatureFileInfo(std::string("armature/") + c.armature + ".ExportJson"));
        Armature* armature = Armature::create(c.armature);
        ASSERT_NE(armature, nullptr);
        scene->addChild(armature);
        for (const char* movement : c.movements) {
            SCOPED_TRACE(movement);
            const Ending ending = playToTheEnd(armature, movement, c.speed);
            EXPECT_EQ(ending.type, MovementEventType::Complete);
            EXPECT_LT(ending.seconds, c.under);
        }
    }
}

// Checked straight after creation, with no scene and no movement played.
TEST_F(GeneratedArmaturesTest, PetShotBonesHaveDisplays) {
    for (const char* pet : {"cw1", "cw2", "cw3"}) {
        SCOPED_TRACE(pet);
        ASSERT_TRUE(manager().addArmatureFileInfo(std::string("armature/") + pet + ".ExportJson"));
        Armature* armature = Armature::create(pet);
        ASSERT_NE(armature, nullptr);
        for (const char* bone : {"Layer30", "Layer9"}) {
            ASSERT_NE(armature->getBone(bone), nullptr) << bone;
            EXPECT_FALSE(armature->getBone(bone)->displaysNothing()) << bone;
        }
    }
}

TEST_F(GeneratedArmaturesTest, TheLoadingScenesRequestsAllArrive) {
    const char* names[] = {"boss1", "boss", "monster1", "monster2", "monster3", "pet1",
                           "pet2",  "cw1",  "cw2",      "cw3",      "zadan",    "CJ",
                           "zadan", "CJ",   "monster4", "monster5"};
    float last = 0;
    int calls = 0;
    for (const char* name : names)
        manager().addArmatureFileInfoAsync(std::string("armature/") + name + ".ExportJson", nullptr,
                                           [&](float progress) {
                                               last = progress;
                                               ++calls;
                                           });
    // Waiting for the loader is not enough: completions pass through the game-thread queue, so a
    // frame must run before the callbacks are counted.
    manager().waitForLoader();
    stepFrames(1);

    // Sixteen requests for fourteen names: zadan and CJ are asked for twice, and a repeat must
    // still report progress or the count falls short.
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(last, 1.0f);
    for (const char* name : names)
        EXPECT_NE(manager().getArmatureData(name), nullptr) << name;
    EXPECT_FALSE(armatureWarnings());
}

}  // namespace
}  // namespace stage
