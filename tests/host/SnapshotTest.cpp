// Runs the built desktop host with snapshots and reads its pictures back.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stage/media/PngWriter.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const char* const kHost = RUNNER_BINARY_DIR "/host/game-host";

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class SnapshotTest : public ::testing::Test {
protected:
    // Runs the host with these options (its saved progress kept in the test's
    // folder); returns its exit status and keeps its timeline.
    int runHost(const std::vector<std::string>& options) {
        std::string command = quoted(kHost) + " --data " + quoted((folder_ / "data").string());
        for (const std::string& option : options) {
            // Appended piece by piece: `" " + quoted(...)` makes GCC 12 at -O3 warn
            // -Wrestrict about its own inlined string code.
            command += ' ';
            command += quoted(option);
        }
        const fs::path timeline = folder_ / "timeline.txt";
        command += " > " + quoted(timeline.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(timeline);
        std::stringstream text;
        text << in.rdbuf();
        timeline_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    stage::testing::TempFolder temp_{"snapshot"};
    const fs::path folder_ = temp_.path();
    std::string timeline_;
};

TEST_F(SnapshotTest, HostWritesTheScreenAsAPngAtTheAskedTime) {
    ASSERT_TRUE(fs::exists(kHost)) << "build game-host first: " << kHost;
    const std::string file = (folder_ / "first.png").string();
    ASSERT_EQ(runHost({"--seconds", "2", "--snapshot", "1:" + file}), 0) << timeline_;

    EXPECT_NE(timeline_.find("snapshot \"" + file + "\""), std::string::npos) << timeline_;
    int width = 0, height = 0;
    const std::vector<std::uint8_t> picture = stage::readPng(file, width, height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(picture.size(), 800u * 480u * 4u);
    // The screen is opaque, corner to corner, and the first second of a fresh
    // start shows something: a picture of one flat colour means nothing was drawn.
    bool drawn = false;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        ASSERT_EQ(picture[i + 3], 255) << "pixel " << i / 4;
        drawn = drawn || !std::equal(picture.begin() + i, picture.begin() + i + 3, picture.begin());
    }
    EXPECT_TRUE(drawn);
}

TEST_F(SnapshotTest, UnwritableSnapshotIsAWarningAndTheRunGoesOn) {
    ASSERT_TRUE(fs::exists(kHost)) << "build game-host first: " << kHost;
    const std::string file = (folder_ / "no-such-folder" / "first.png").string();
    ASSERT_EQ(runHost({"--seconds", "1", "--snapshot", "0.5:" + file}), 0) << timeline_;
    EXPECT_NE(timeline_.find("warning host: snapshot \"" + file + "\" not written"), std::string::npos)
        << timeline_;
    EXPECT_NE(timeline_.find("end frames 70"), std::string::npos) << timeline_;
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
