// Runs the built desktop host as a player would and reads its timeline.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct HostRun {
    int status = -1;
    std::vector<std::string> lines;
};

HostRun runHost(const std::string& arguments) {
    std::string command = std::string(RUNNER_BINARY_DIR) + "/host/game-host " + arguments + " 2>/dev/null";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::string text;
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ =
            std::filesystem::temp_directory_path() /
            ("runner-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data_);
    }
    void TearDown() override { std::filesystem::remove_all(data_); }

    std::string dataOption() const { return "--data " + data_.string(); }

    std::filesystem::path data_;
};

bool hasLineEndingWith(const HostRun& run, const std::string& tail) {
    for (const auto& line : run.lines)
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    return false;
}

TEST_F(HostRunTest, RunsFiveSecondsOfFramesAndEndsWithASummary) {
    HostRun run = runHost("--seconds 5 " + dataOption());
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    // 5 s of 1/70 s frames; the summary is stamped with the host time.
    EXPECT_EQ(run.lines.back().rfind("5.000 end frames 350 scene ", 0), 0u) << run.lines.back();
}

TEST_F(HostRunTest, BackgroundAndForegroundAppearOnTheTimeline) {
    HostRun run = runHost("--seconds 3 --background 1:0.5 " + dataOption());
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(hasLineEndingWith(run, "background"));
    EXPECT_TRUE(hasLineEndingWith(run, "foreground"));
    bool backgroundAtOne = false;
    for (const auto& line : run.lines)
        backgroundAtOne |= line == "1.000 background";
    EXPECT_TRUE(backgroundAtOne);
}

// The time of the first line that ends with `tail`, or -1.
double timeOfLineEndingWith(const HostRun& run, const std::string& tail) {
    for (const auto& line : run.lines)
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            return std::stod(line);
    return -1;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(HostRunTest, ARunStartsFromTheLobbyAndEndsThroughTheStandInsBackInTheLobby) {
    const std::string options = "--run normal --seconds 145 --clock 2026-03-01T08:00:00 " + dataOption();
    HostRun first = runHost(options);
    ASSERT_EQ(first.status, 0);
    const double lobby = timeOfLineEndingWith(first, " scene 3");
    const double run = timeOfLineEndingWith(first, " scene 4");
    const double music = timeOfLineEndingWith(first, " music \"sound/BGM05.ogg\" loop");
    ASSERT_GT(lobby, 0);
    EXPECT_GT(run, lobby);
    EXPECT_GT(music, run);
    // The run ends (time over, purify, the relive declined, the result) and the lobby comes back.
    EXPECT_TRUE(hasLineEndingWith(first, "music stop"));
    EXPECT_TRUE(hasLineEndingWith(first, "end frames 10150 scene 3"));
    const std::string store = fileBytes(data_ / "progress.kv");
    EXPECT_NE(store.find("kxvirizar114="), std::string::npos);

    // The same start from the same data gives the same timeline and the same store.
    std::filesystem::remove_all(data_);
    HostRun second = runHost(options);
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_EQ(fileBytes(data_ / "progress.kv"), store);
}

TEST_F(HostRunTest, ABlackHoleRunHasNoClockToRunOut) {
    HostRun run = runHost("--run black-hole --seconds 150 --clock 2026-03-01T08:00:00 " + dataOption());
    ASSERT_EQ(run.status, 0);
    // All 150 s ran, in the run or back in the lobby.
    EXPECT_TRUE(hasLineEndingWith(run, "end frames 10500 scene 4") ||
                hasLineEndingWith(run, "end frames 10500 scene 3"));
    const double music = timeOfLineEndingWith(run, " music \"sound/BGM05.ogg\" loop");
    ASSERT_GT(music, 0);
    // Only the hero's death ends it (the unattended hero dies sooner or later),
    // never the time over that ends a normal run some 113 s after its music starts.
    if (hasLineEndingWith(run, "music stop")) {
        const double stop = timeOfLineEndingWith(run, " music stop");
        EXPECT_TRUE(stop - music < 105 || stop - music > 120) << stop - music;
    }
}

TEST_F(HostRunTest, ABadOptionFailsWithoutRunning) {
    HostRun run = runHost("--seconds soon");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
