// Thirty minutes of a black-hole run (no clock, so it never ends) with effects
// fired at random, to show that nothing grows: the frame time of the last minute
// against the second's, the live nodes of the scene and the resident memory.
// Disabled by default (it is a measurement, not a check of behaviour): run it
// in the normal build (AddressSanitizer keeps freed memory in quarantine) with
// --gtest_also_run_disabled_tests --gtest_filter='*Soak*'.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "RunSceneFixture.h"
#include "world/KXEffectLayer.h"
#include "world/ZQComboLayer.h"

namespace {

constexpr int kMinutes = 30;
constexpr int kFramesPerMinute = 70 * 60;

std::size_t liveNodes(const stage::Node* node) {
    std::size_t count = 1;
    for (const stage::Node* child : node->getChildren())
        count += liveNodes(child);
    return count;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class RunSoakTest : public runscene::RunSceneFixture {};

TEST_F(RunSoakTest, DISABLED_ThirtyMinutesOfABlackHoleRunDoNotGrow) {
    startRun(GAME_BLACK_HOLE);
    std::mt19937 random(20260301);
    auto draw = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    struct Minute {
        double meanFrameMicroseconds;
        double meanNodes;  // effects come and go: the mean over the minute's frames
        double residentMegabytes;
    };
    std::vector<Minute> minutes;
    for (int minute = 0; minute < kMinutes; ++minute) {
        std::chrono::nanoseconds spent{0};
        double nodes = 0;
        for (int frame = 0; frame < kFramesPerMinute; ++frame) {
            KXEffectLayer* effects = registry()->getEffectLayer();
            const stage::Vec2 point(static_cast<float>(100 + draw(600)), static_cast<float>(80 + draw(320)));
            if (draw(10) == 0) effects->playAnimateForBomb(point, draw(11));
            if (draw(5) == 0)
                effects->playAnimateForBombSprite(point, draw(18), point + stage::Vec2(200, 0), 0.1f);
            if (draw(5) == 0) effects->showLabelBMFont(1 + draw(6), point, "123");
            if (draw(20) == 0) control()->getComboLayer()->showCombo(1);
            const auto start = std::chrono::steady_clock::now();
            frames(1);
            spent += std::chrono::steady_clock::now() - start;
            nodes += static_cast<double>(liveNodes(registry()->getGameScene()));
        }
        minutes.push_back({std::chrono::duration<double, std::micro>(spent).count() / kFramesPerMinute,
                           nodes / kFramesPerMinute, residentMegabytes()});
    }
    const Minute& second = minutes[1];
    const Minute& last = minutes.back();
    std::printf(
        "minute 2: %.2f us/frame, %.1f nodes, %.2f MB; minute %d: %.2f us/frame, %.1f nodes, %.2f MB\n",
        second.meanFrameMicroseconds, second.meanNodes, second.residentMegabytes, kMinutes,
        last.meanFrameMicroseconds, last.meanNodes, last.residentMegabytes);
    EXPECT_LE(last.meanFrameMicroseconds, second.meanFrameMicroseconds * 1.10);
    EXPECT_NEAR(last.meanNodes, second.meanNodes, second.meanNodes * 0.01);
    EXPECT_LE(last.residentMegabytes, second.residentMegabytes + 2.0);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    // Nothing was missing: a log line kept per frame would grow by itself.
    EXPECT_TRUE(logLines().empty()) << logLines().front().text;
}

}  // namespace
