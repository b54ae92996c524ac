// Runs the built desktop host as a player would and reads its timeline.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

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

TEST_F(HostRunTest, ABadOptionFailsWithoutRunning) {
    HostRun run = runHost("--seconds soon");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
