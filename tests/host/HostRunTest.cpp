// Runs the built desktop host as a player would and reads its timeline.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

struct HostRun {
    int status = -1;
    std::vector<std::string> lines;
};

// With `withErrors` the host's stderr is read too, after its stdout lines.
HostRun runHost(const std::string& arguments, bool withErrors = false) {
    std::string command = std::string(RUNNER_BINARY_DIR) + "/host/game-host " + arguments +
                          (withErrors ? " 2>&1" : " 2>/dev/null");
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
    std::string dataOption() const { return "--data " + data_.path().string(); }

    stage::testing::TempFolder data_{"runner-host"};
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
    std::filesystem::remove_all(data_.path());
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

bool mentions(const HostRun& run, const std::string& part) {
    for (const auto& line : run.lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(HostRunTest, OptionsItCannotHoldEndWithStatusTwoAndAMessage) {
    const char* const refused[] = {
        "--clock 9223372036854775807",
        "--clock -2147483648-01-01T00:00:00",
        "--prize-answer 1e10",
        "--prize-answer nan",
        "--seconds nan",
        "--seconds inf",
        "--seconds 1e300",
    };
    for (const char* option : refused) {
        SCOPED_TRACE(option);
        HostRun run = runHost(std::string(option) + " " + dataOption(), true);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(mentions(run, std::string("game-host: bad ") + option)) << run.lines.size();
        EXPECT_FALSE(mentions(run, "launch")) << "no frame ran";
    }
}

// A host that cannot give the game its assets or a place to save refuses to
// start: a message naming the folder, a non-zero status, no frame.
TEST_F(HostRunTest, AHostWithoutAssetsOrAWritableDataFolderRefusesToStart) {
    namespace fs = std::filesystem;
    fs::create_directories(data_ / "empty-assets");
    fs::create_directories(data_ / "blocked-store" / "progress.kv" / "inside");
    std::ofstream(data_ / "a-file") << "x";
    struct Case {
        const char* what;
        std::string options;
        std::string says;
    };
    const Case cases[] = {
        {"missing assets",
         "--assets " + (data_ / "no-assets").string() + " --data " + (data_ / "d1").string(),
         "asset folder " + (data_ / "no-assets").string() + " does not exist"},
        {"empty assets",
         "--assets " + (data_ / "empty-assets").string() + " --data " + (data_ / "d2").string(),
         "asset folder " + (data_ / "empty-assets").string() + " is empty"},
        {"data folder under a file", "--data " + (data_ / "a-file" / "data").string(),
         "data folder " + (data_ / "a-file" / "data").string() + " cannot be created"},
        {"store file that is a folder", "--data " + (data_ / "blocked-store").string(),
         "data folder " + (data_ / "blocked-store").string() + " cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostRun run = runHost("--seconds 5 " + c.options, true);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(mentions(run, "game-host: " + c.says));
        EXPECT_FALSE(mentions(run, "launch")) << "no frame ran";
        EXPECT_FALSE(mentions(run, "end frames"));
    }
    EXPECT_FALSE(fs::exists(data_ / "d1")) << "nothing is saved for a host that does not start";
}

TEST_F(HostRunTest, ADataFolderWithoutWritePermissionRefusesToStart) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    namespace fs = std::filesystem;
    fs::create_directories(data_ / "read-only");
    fs::permissions(data_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    HostRun run = runHost("--seconds 5 --data " + (data_ / "read-only").string(), true);
    fs::permissions(data_ / "read-only", fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(mentions(run, "data folder " + (data_ / "read-only").string() + " cannot be written"));
}

}  // namespace
