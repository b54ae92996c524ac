// One frame as the doors run it: the director and the sound step together and
// stop together, the host's frame waits for the armature loader's worker, and the
// phone's frame takes the worker's reads as they come while frames go on.

#include "stage/loop/GameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/skeletal/SkeletalFixture.h"
#include "stage/audio/AudioEngine.h"

namespace stage {
namespace {

using testing::figure;

// What one completion saw when it ran.
struct Completion {
    std::string path;
    float progress = 0;
    std::uint64_t frame = 0;
    bool onGameThread = false;
    bool insideFrame = false;
};

class GameLoopTest : public testing::SkeletalTest {
protected:
    void SetUp() override {
        SkeletalTest::SetUp();
        AudioEngine::reset();
    }
    void TearDown() override {
        SkeletalTest::TearDown();
        AudioEngine::reset();
    }

    void step(LoaderHandOff handOff) {
        insideFrame_ = true;
        GameLoop::step(kFrame, handOff);
        insideFrame_ = false;
    }

    // Requests `path` and records its completion; `then` runs inside it.
    void request(const std::string& path, std::function<void()> then = {}) {
        manager().addArmatureFileInfoAsync(path, nullptr, [this, path, then](float progress) {
            completions.push_back({path, progress, director().getTotalFrames(),
                                   std::this_thread::get_id() == gameThread_, insideFrame_});
            if (then) then();
        });
    }

    std::vector<Completion> completions;

private:
    std::thread::id gameThread_ = std::this_thread::get_id();
    bool insideFrame_ = false;
};

TEST_F(GameLoopTest, TheSoundAdvancesWithTheFrameAndStopsWithIt) {
    for (LoaderHandOff handOff : {LoaderHandOff::AsReady, LoaderHandOff::WaitForWorker}) {
        SCOPED_TRACE(handOff == LoaderHandOff::AsReady ? "as ready" : "waiting");
        Director::reset();
        AudioEngine::reset();
        FileUtils::get().addVirtualFile("music/lobby.ogg", "tune");
        AudioEngine::get().playBackgroundMusic("music/lobby.ogg", true);

        GameLoop::step(0.5f, handOff);
        EXPECT_EQ(director().getTotalFrames(), 1u);
        EXPECT_DOUBLE_EQ(AudioEngine::get().getBackgroundMusicPosition(), 0.5);

        // The background: the frame loop is stopped, and the sound keeps its place.
        director().stopAnimation();
        GameLoop::step(0.5f, handOff);
        EXPECT_EQ(director().getTotalFrames(), 1u);
        EXPECT_DOUBLE_EQ(AudioEngine::get().getBackgroundMusicPosition(), 0.5);

        director().startAnimation();
        GameLoop::step(0.25f, handOff);
        EXPECT_EQ(director().getTotalFrames(), 2u);
        EXPECT_DOUBLE_EQ(AudioEngine::get().getBackgroundMusicPosition(), 0.75);
    }
}

TEST_F(GameLoopTest, WaitingForTheWorkerLandsEachCompletionOnTheFrameAfterItsRequest) {
    for (const char* name : {"boy1", "boss", "monster1"})
        addExport(figure(name));
    request("armature/boy1.ExportJson", [this] { request("armature/monster1.ExportJson"); });
    request("armature/boss.ExportJson");
    request("armature/none.ExportJson");

    step(LoaderHandOff::WaitForWorker);
    ASSERT_EQ(completions.size(), 3u);
    EXPECT_EQ(completions[0].path, "armature/boy1.ExportJson");
    EXPECT_EQ(completions[1].path, "armature/boss.ExportJson");
    EXPECT_EQ(completions[2].path, "armature/none.ExportJson");
    // The request made inside the first completion counts from then on.
    EXPECT_FLOAT_EQ(completions[2].progress, 3.0f / 4);

    step(LoaderHandOff::WaitForWorker);
    ASSERT_EQ(completions.size(), 4u);
    EXPECT_EQ(completions[3].path, "armature/monster1.ExportJson");
    EXPECT_EQ(completions[3].frame, 1u) << "delivered at the start of the second frame";
    EXPECT_FLOAT_EQ(completions[3].progress, 1.0f);
}

// The phone's frame does not wait: the worker reads while the game thread steps
// frames, and requests are made from the game thread while it reads.
TEST_F(GameLoopTest, OnThePhoneCompletionsArriveOnTheGameThreadWhileFramesGoOn) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("figure" + std::to_string(i));
    for (const std::string& name : names)
        addExport(figure(name));
    auto pathOf = [](const std::string& name) { return "armature/" + name + ".ExportJson"; };
    // The first half up front; each of those asks for one of the second half.
    const std::size_t half = names.size() / 2;
    for (std::size_t i = 0; i < half; ++i)
        request(pathOf(names[i]), [this, next = pathOf(names[half + i])] { request(next); });
    request("armature/missing.ExportJson");
    const std::size_t expected = names.size() + 1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (completions.size() < expected && std::chrono::steady_clock::now() < deadline) {
        step(LoaderHandOff::AsReady);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ASSERT_EQ(completions.size(), expected);
    float previous = 0;
    for (const Completion& completion : completions) {
        SCOPED_TRACE(completion.path);
        EXPECT_TRUE(completion.onGameThread);
        EXPECT_TRUE(completion.insideFrame) << "completions run only inside a frame";
        EXPECT_GT(completion.progress, previous);
        previous = completion.progress;
    }
    EXPECT_FLOAT_EQ(completions.back().progress, 1.0f);
    for (const std::string& name : names) {
        EXPECT_TRUE(manager().isArmatureFileLoaded(pathOf(name))) << name;
        EXPECT_NE(Armature::create(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace stage
