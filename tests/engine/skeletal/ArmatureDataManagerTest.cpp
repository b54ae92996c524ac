/*
 * Checks how armature exports get from a file into the manager, directly with addArmatureFileInfo
 * and through the loader thread with addArmatureFileInfoAsync. The asynchronous tests share one
 * sequence: put the files in place, make the requests, block in waitForLoader until they are read,
 * then step frames, since completions run inside a frame. Each completion receives the share of
 * finished requests, which the fixture's request helper collects in progresses for comparison.
 * Watched nodes report destruction and updates, which shows how long a request keeps its target
 * and where in a frame completions run.
 */
#include "stage/skeletal/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SkeletalFixture.h"

namespace stage {
namespace {

using testing::ExportPlan;

// A node that tells when it dies and records its per-frame updates.
class Watched : public Node {
public:
    // Both pointers belong to the caller, and the node only writes through them. Without a log the
    // updates go unrecorded.
    static Watched* make(bool* destroyed, std::vector<std::string>* log = nullptr) {
        Watched* node = createObject<Watched>();
        node->destroyed_ = destroyed;
        node->log_ = log;
        return node;
    }
    ~Watched() override {
        if (destroyed_) *destroyed_ = true;
    }
    void update(float) override {
        if (log_) log_->push_back("update");
    }

private:
    bool* destroyed_ = nullptr;
    std::vector<std::string>* log_ = nullptr;
};

class ArmatureDataManagerTest : public testing::SkeletalTest {
protected:
    // Requests `path` and records each completion's progress.
    void request(const std::string& path, Ref* target = nullptr) {
        // The callback captures the fixture, so progresses fills in delivery order, one entry per
        // completion.
        manager().addArmatureFileInfoAsync(path, target, [this](float progress) {
            progresses.push_back(progress);
            // Combined with the earlier result, so a single completion on another thread leaves
            // the flag false for the rest of the test.
            onGameThread = onGameThread && std::this_thread::get_id() == gameThread;
        });
    }

    std::vector<float> progresses;
    // Taken while the fixture is constructed, on the thread that also runs the test body and steps
    // the frames.
    std::thread::id gameThread = std::this_thread::get_id();
    bool onGameThread = true;
};

TEST_F(ArmatureDataManagerTest, SynchronousAddLoadsTheArmaturesAndTheirSheets) {
    const std::string path = addExport(testing::figure("boy_loading"));

    ASSERT_TRUE(manager().addArmatureFileInfo(path));

    EXPECT_TRUE(manager().isArmatureFileLoaded(path));
    ASSERT_NE(manager().getArmatureData("boy_loading"), nullptr);
    // The export names its sheet, so the test never loads it: the frames are in the cache as soon
    // as the add returns.
    EXPECT_TRUE(SpriteFrameCache::get().isSpriteFramesWithFileLoaded("armature/boy_loading0.plist"));
    EXPECT_NE(SpriteFrameCache::get().spriteFrameByName("boy_loading_head.png"), nullptr);
    EXPECT_NE(Armature::create("boy_loading"), nullptr);
}

TEST_F(ArmatureDataManagerTest, AddingALoadedExportAgainIsHarmless) {
    const std::string path = addExport(testing::figure("boy_loading"));
    ASSERT_TRUE(manager().addArmatureFileInfo(path));
    const auto first = manager().getArmatureData("boy_loading");

    EXPECT_TRUE(manager().addArmatureFileInfo(path));
    // The same data as before: a repeated add does not replace what is already registered.
    EXPECT_EQ(manager().getArmatureData("boy_loading"), first);

    // The game dropped the first sheet; adding the export again brings it back.
    SpriteFrameCache::get().removeSpriteFramesFromFile("armature/boy_loading0.plist");
    // Proves that the frames are really gone; otherwise the lookup after the next add would pass
    // without any reload.
    ASSERT_EQ(SpriteFrameCache::get().spriteFrameByName("boy_loading_body.png"), nullptr);
    EXPECT_TRUE(manager().addArmatureFileInfo(path));
    EXPECT_NE(SpriteFrameCache::get().spriteFrameByName("boy_loading_body.png"), nullptr);
}

TEST_F(ArmatureDataManagerTest, MissingOrUnusableExportFailsWithALogLine) {
    // Three ways to fail: none.ExportJson is never created, broken.ExportJson is not JSON, and
    // empty.ExportJson parses but holds no armature.
    FileUtils::get().addVirtualFile("armature/broken.ExportJson", "{ not json");
    FileUtils::get().addVirtualFile("armature/empty.ExportJson", R"({"armature_data": []})");
    for (const char* path :
         {"armature/none.ExportJson", "armature/broken.ExportJson", "armature/empty.ExportJson"}) {
        SCOPED_TRACE(path);
        clearLog();
        EXPECT_FALSE(manager().addArmatureFileInfo(path));
        EXPECT_FALSE(manager().isArmatureFileLoaded(path));
        EXPECT_TRUE(logged(path));
    }
}

TEST_F(ArmatureDataManagerTest, RemovingAnExportForgetsItsArmaturesWhileBuiltOnesGoOn) {
    const std::string path = addExport(testing::figure("boy1"));
    ASSERT_TRUE(manager().addArmatureFileInfo(path));
    Armature* armature = Armature::create("boy1");
    ASSERT_NE(armature, nullptr);
    runWith(armature);

    manager().removeArmatureFileInfo(path);

    EXPECT_FALSE(manager().isArmatureFileLoaded(path));
    EXPECT_EQ(manager().getArmatureData("boy1"), nullptr);
    EXPECT_EQ(Armature::create("boy1"), nullptr);
    // The game removes the sheet itself.
    EXPECT_NE(SpriteFrameCache::get().spriteFrameByName("boy1_body.png"), nullptr);
    // Playing after the removal needs the movement data, so an armature that is already built must
    // not depend on the manager's entry. Thirty steps of 1/60 s give the attack half a second to
    // finish.
    armature->getAnimation()->play("attack");
    stepFrames(30, 1.0f / 60);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    manager().removeArmatureFileInfo(path);  // a second removal does nothing
}

TEST_F(ArmatureDataManagerTest, AsyncCompletionsRunOnTheGameThreadBetweenFrames) {
    std::vector<std::string> order;
    bool destroyed = false;
    Watched* probe = Watched::make(&destroyed, &order);
    runWith(probe);
    probe->scheduleUpdate();
    // This frame only gets the probe running. Clearing the log afterwards leaves nothing in it but
    // what follows the request.
    stepFrames(1);
    order.clear();

    const std::string path = addExport(testing::figure("boy1"));
    manager().addArmatureFileInfoAsync(path, probe, [&](float progress) {
        order.push_back("loaded " + std::to_string(progress));
        onGameThread = std::this_thread::get_id() == gameThread;
    });
    // Blocks until the file is read but registers nothing: the export counts as loaded only once a
    // frame has delivered it.
    manager().waitForLoader();
    EXPECT_TRUE(order.empty()) << "read, but not delivered outside a frame";
    EXPECT_FALSE(manager().isArmatureFileLoaded(path));

    stepFrames(2);

    // The completion comes before the first of the two updates, so a node can already use the new
    // armature in that frame's update. std::to_string prints six decimals, hence 1.000000.
    EXPECT_EQ(order, (std::vector<std::string>{"loaded 1.000000", "update", "update"}));
    EXPECT_TRUE(onGameThread);
    EXPECT_TRUE(manager().isArmatureFileLoaded(path));
    EXPECT_NE(Armature::create("boy1"), nullptr);
    EXPECT_NE(SpriteFrameCache::get().spriteFrameByName("boy1_head.png"), nullptr);
}

TEST_F(ArmatureDataManagerTest, ProgressCountsEveryRequestIncludingDuplicatesAndMissingFiles) {
    // The loading scene's sixteen requests; monster5's file is missing.
    const std::vector<std::string> names = {"boss1", "boss", "monster1", "monster2", "monster3", "pet1",
                                            "pet2",  "cw1",  "cw2",      "cw3",      "zadan",    "CJ",
                                            "zadan", "CJ",   "monster4", "monster5"};
    // zadan and CJ come round twice and simply write the same export again.
    for (const std::string& name : names)
        if (name != "monster5") addExport(testing::figure(name));
    for (const std::string& name : names)
        request("armature/" + name + ".ExportJson");
    // Sixteen requests for fourteen different paths, of which thirteen exist. If duplicates or the
    // missing file were left out, the progress would no longer match the number of requests made.
    EXPECT_EQ(manager().getRequestCount(), 16);

    manager().waitForLoader();
    // One frame delivers all the completions that are ready, not just one of them.
    stepFrames(1);

    ASSERT_EQ(progresses.size(), 16u);
    // A request counts as finished before its own callback runs, so the first completion sees 1/16
    // = 0.0625 and the last 16/16.
    for (std::size_t i = 0; i < progresses.size(); ++i)
        EXPECT_FLOAT_EQ(progresses[i], static_cast<float>(i + 1) / 16) << i;
    EXPECT_EQ(progresses.back(), 1.0f) << "exactly 1 once every request arrived";
    EXPECT_TRUE(onGameThread);
    EXPECT_TRUE(logged("armature/monster5.ExportJson"));
    EXPECT_EQ(manager().getFinishedCount(), 16);
    for (const std::string& name : names)
        EXPECT_EQ(manager().getArmatureData(name) != nullptr, name != "monster5") << name;

    // The run scene's three hero requests later: the progress counts all requests made so far.
    // (Files are all in place before the requests: the loader thread reads them.)
    for (const char* name : {"boy1", "boy1_bs", "bsing1"})
        addExport(testing::figure(name));
    for (const char* name : {"boy1", "boy1_bs", "bsing1"})
        request(std::string("armature/") + name + ".ExportJson");
    manager().waitForLoader();
    stepFrames(1);
    // The counters carry on from the first batch instead of starting over. The total grows to 19,
    // so the first new completion reports 17/19, about 0.89, although the progress had already
    // reached 1.
    ASSERT_EQ(progresses.size(), 19u);
    EXPECT_FLOAT_EQ(progresses[16], 17.0f / 19);
    EXPECT_FLOAT_EQ(progresses[17], 18.0f / 19);
    EXPECT_EQ(progresses[18], 1.0f);
}

TEST_F(ArmatureDataManagerTest, ExportLoadedBeforeStillGetsItsCompletion) {
    const std::string path = addExport(testing::figure("boy_loading"));
    ASSERT_TRUE(manager().addArmatureFileInfo(path));
    const auto data = manager().getArmatureData("boy_loading");

    request(path);
    // Even for an export already in memory the callback does not run inside the request; it waits
    // for a frame like the others.
    EXPECT_TRUE(progresses.empty());
    manager().waitForLoader();
    stepFrames(1);

    EXPECT_EQ(progresses, std::vector<float>{1.0f});
    EXPECT_EQ(manager().getArmatureData("boy_loading"), data);
}

TEST_F(ArmatureDataManagerTest, UnusableFileCountsAsFinishedWithALogLine) {
    FileUtils::get().addVirtualFile("armature/boss.ExportJson", "{\"armature_data\": [");
    addExport(testing::figure("boss1"));
    request("armature/boss.ExportJson");
    request("armature/boss1.ExportJson");
    manager().waitForLoader();
    stepFrames(1);

    // The truncated boss file is finished once it has failed: it yields 1/2, and boss1 after it
    // 2/2. The progress does not tell success from failure, so isArmatureFileLoaded has to.
    EXPECT_EQ(progresses, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(logged("armature/boss.ExportJson"));
    EXPECT_FALSE(manager().isArmatureFileLoaded("armature/boss.ExportJson"));
    EXPECT_TRUE(manager().isArmatureFileLoaded("armature/boss1.ExportJson"));
}

TEST_F(ArmatureDataManagerTest, HeldCompletionsWaitUntilReleased) {
    addExport(testing::figure("boy1"));
    addExport(testing::figure("bsing1"));
    manager().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    request("armature/boy1.ExportJson");
    request("armature/bsing1.ExportJson");
    manager().waitForLoader();

    stepFrames(20);  // the run scene waits at its step 51 meanwhile
    EXPECT_TRUE(progresses.empty());
    EXPECT_EQ(manager().getHeldCompletionCount(), 2u);
    // Both files are read, yet the progress stays at 0 of 2: it counts delivered completions, not
    // files read.
    EXPECT_FLOAT_EQ(manager().getProgress(), 0);

    manager().releaseHeldCompletions();
    EXPECT_TRUE(progresses.empty()) << "released completions still wait for a frame";
    stepFrames(1);
    EXPECT_EQ(progresses, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(ArmatureDataManagerTest, CompletionsCanBeHeldForSomeFrames) {
    addExport(testing::figure("CJ"));
    manager().holdCompletions(3);
    request("armature/CJ.ExportJson");
    manager().waitForLoader();

    // A hold of 3 covers three whole frames, and the fourth delivers.
    stepFrames(3);
    EXPECT_TRUE(progresses.empty());
    stepFrames(1);
    EXPECT_EQ(progresses, std::vector<float>{1.0f});
}

TEST_F(ArmatureDataManagerTest, TargetLivesUntilItsCompletionHasRun) {
    addExport(testing::figure("zadan"));
    bool destroyed = false;
    bool aliveInCallback = false;
    manager().holdCompletions(ArmatureDataManager::kHoldUntilReleased);
    // Neither a scene nor a local RefPtr owns this node, so after the first frames only the
    // pending request can keep it alive.
    Watched* target = Watched::make(&destroyed);
    manager().addArmatureFileInfoAsync("armature/zadan.ExportJson", target,
                                       [&](float) { aliveInCallback = !destroyed; });
    manager().waitForLoader();
    stepFrames(3);  // the frame-end drains would have destroyed an unowned node
    EXPECT_FALSE(destroyed);

    manager().releaseHeldCompletions();
    // The callback runs while the request still holds the target. That hold ends afterwards, and
    // by the end of the second frame the node must be gone.
    stepFrames(2);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(destroyed);
}

TEST_F(ArmatureDataManagerTest, DestroyingTheManagerDropsPendingRequestsAndReleasesTheirTargets) {
    for (const char* name : {"boss", "monster1", "monster2"})
        addExport(testing::figure(name));
    bool destroyed = false;
    Watched* target = Watched::make(&destroyed);
    // All three requests share one target, so it dies only if every one of them lets go.
    for (const char* name : {"boss", "monster1", "monster2"})
        request(std::string("armature/") + name + ".ExportJson", target);

    ArmatureDataManager::destroyInstance();  // at once, while the loader may be reading
    stepFrames(3);

    EXPECT_TRUE(progresses.empty());
    EXPECT_TRUE(destroyed);
    // The manager now answers as one without any requests: its progress is 1, not 0 divided by 0.
    EXPECT_EQ(manager().getRequestCount(), 0);
    EXPECT_EQ(manager().getProgress(), 1.0f);
    EXPECT_EQ(manager().getArmatureData("boss"), nullptr);
}

TEST_F(ArmatureDataManagerTest, CompletionMayRequestMoreAndBuildArmatures) {
    addExport(testing::figure("cw1"));
    addExport(testing::figure("cw2"));
    Scene* scene = Scene::create();
    runScene(scene);
    Armature* built = nullptr;
    // The callback calls back into the manager while completions are being delivered, so delivery
    // has to cope with a request added in the middle of it.
    manager().addArmatureFileInfoAsync("armature/cw1.ExportJson", nullptr, [&](float) {
        built = Armature::create("cw1");
        scene->addChild(built);
        built->getAnimation()->play("stand");
        request("armature/cw2.ExportJson");
    });
    manager().waitForLoader();
    stepFrames(1);
    ASSERT_NE(built, nullptr);
    // The cw2 request is made only during the frame above, so it needs its own wait and its own
    // frame.
    manager().waitForLoader();
    stepFrames(1);

    // Only cw2 goes through the recording helper. By then both requests are finished, so it sees
    // 2/2.
    EXPECT_EQ(progresses, std::vector<float>{1.0f});
    EXPECT_TRUE(built->getAnimation()->isPlaying());
    EXPECT_NE(manager().getArmatureData("cw2"), nullptr);
}

}  // namespace
}  // namespace stage
