// The phone's native start-up, called as the activity calls it: the entry runs
// once, the first surface launches the game and a later one only reports its
// size, frames and touches wait for the launch, and touches in screen pixels
// reach the game in design points whatever the surface's aspect.
//
// This program plays the game's part: it defines createGameApplication, which the
// phone's entry (jni/main.cpp) calls.

#include "NativeLifecycle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameEntry.h"
#include "stage/base/Log.h"
#include "stage/core/Application.h"
#include "stage/core/Director.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

namespace {

using stage::Director;
using namespace stage::native;

constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 480;

// Records every touch phase with its finger and design point, and claims every finger.
class TouchPad : public stage::Layer {
public:
    static TouchPad* make(std::vector<std::string>* log) {
        auto* pad = stage::createObject<TouchPad>();
        pad->log_ = log;
        pad->setTouchEnabled(true);
        return pad;
    }
    bool onTouchBegan(stage::Touch* touch, stage::Event*) override {
        record("began", touch);
        return true;
    }
    void onTouchMoved(stage::Touch* touch, stage::Event*) override { record("moved", touch); }
    void onTouchEnded(stage::Touch* touch, stage::Event*) override { record("ended", touch); }
    void onTouchCancelled(stage::Touch* touch, stage::Event*) override { record("cancelled", touch); }

private:
    void record(const char* phase, stage::Touch* touch) {
        char line[96];
        const stage::Vec2 at = touch->getLocation();
        std::snprintf(line, sizeof line, "%s %d (%.1f, %.1f)", phase, touch->getId(),
                      static_cast<double>(at.x), static_cast<double>(at.y));
        log_->push_back(line);
    }
    std::vector<std::string>* log_ = nullptr;
};

// The game as the phone's entry sees it: launching lays the game out in its design
// size stretched over the whole surface, as the real game does, and shows a pad.
class FakeGame : public stage::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director::get().getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                           stage::ResolutionPolicy::ExactFit);
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(TouchPad::make(&touches));
        Director::get().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    void applicationScreenSizeChanged(int width, int height) override { sizes.emplace_back(width, height); }

    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> touches;
};

std::unique_ptr<FakeGame> game;
int entries = 0;

// The exported methods, without the Java side's environment, which they do not use.
void init() {
    Java_com_zq_runner_StageNative_nativeInit(nullptr, nullptr, nullptr);
}
void surfaceCreated(int width, int height) {
    Java_com_zq_runner_StageNative_nativeSurfaceCreated(nullptr, nullptr, width, height);
}
void drawFrame(float seconds = 1.0f / 60) {
    Java_com_zq_runner_StageNative_nativeDrawFrame(nullptr, nullptr, seconds);
}
void pause() {
    Java_com_zq_runner_StageNative_nativeOnPause(nullptr, nullptr);
}
void resume() {
    Java_com_zq_runner_StageNative_nativeOnResume(nullptr, nullptr);
}
void touch(jint phase, int id, float x, float y) {
    Java_com_zq_runner_StageNative_nativeTouch(nullptr, nullptr, phase, id, x, y);
}

class NativeLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
        startProcess();
    }
    void TearDown() override {
        startProcess();
        stage::setLogSink(previousSink_);
    }

    // What a fresh process has: no game, no view, no launch.
    static void startProcess() {
        Director::reset();
        game.reset();
        entries = 0;
        resetLifecycle();
    }

    // Entry, surface and the first frame, which shows the game's scene.
    static void launchOn(int width, int height) {
        startProcess();
        init();
        surfaceCreated(width, height);
        drawFrame();
    }

private:
    stage::LogSink previousSink_;
};

TEST_F(NativeLifecycleTest, TheEntryRunsOnceHoweverOftenTheActivityStarts) {
    init();
    ASSERT_NE(game, nullptr);
    FakeGame* first = game.get();

    init();

    EXPECT_EQ(entries, 1);
    EXPECT_EQ(game.get(), first);
    EXPECT_EQ(stage::Application::getInstance(), first);
    EXPECT_EQ(first->launches, 0) << "launching waits for the surface";
}

TEST_F(NativeLifecycleTest, NothingMovesBeforeTheFirstSurfaceLaunchesTheGame) {
    // No entry yet: a surface has no game to launch.
    surfaceCreated(1280, 720);
    EXPECT_EQ(Director::get().getView(), nullptr);

    init();
    drawFrame();
    touch(kTouchBegan, 0, 640, 360);
    pause();
    resume();

    EXPECT_EQ(Director::get().getTotalFrames(), 0u);
    EXPECT_EQ(game->launches, 0);
    EXPECT_EQ(game->backgrounds, 0);
    EXPECT_EQ(game->foregrounds, 0);

    surfaceCreated(1280, 720);
    drawFrame();
    touch(kTouchBegan, 0, 640, 360);
    pause();
    resume();

    EXPECT_EQ(game->launches, 1);
    EXPECT_EQ(Director::get().getTotalFrames(), 1u);
    EXPECT_EQ(game->touches, std::vector<std::string>{"began 0 (400.0, 240.0)"});
    EXPECT_EQ(game->backgrounds, 1);
    EXPECT_EQ(game->foregrounds, 1);
}

TEST_F(NativeLifecycleTest, ASurfaceMadeAgainOnlyReportsItsSize) {
    launchOn(1280, 720);
    const stage::Scene* shown = Director::get().getRunningScene();

    surfaceCreated(1280, 720);
    surfaceCreated(1920, 1080);
    drawFrame();

    EXPECT_EQ(entries, 1);
    EXPECT_EQ(game->launches, 1);
    EXPECT_EQ(game->sizes, (std::vector<std::pair<int, int>>{{1280, 720}, {1920, 1080}}));
    EXPECT_EQ(Director::get().getRunningScene(), shown);
    EXPECT_EQ(Director::get().getTotalFrames(), 2u);
}

TEST_F(NativeLifecycleTest, ScreenPixelsBecomeDesignPointsStretchedOverTheWholeSurface) {
    struct Case {
        int width, height;  // the surface, in pixels
        float x, y;         // the touch, in pixels from the top-left
        const char* design;
    };
    const Case cases[] = {
        // 5:3, the design's own aspect: one pixel is one point, y turned up.
        {800, 480, 0, 0, "(0.0, 480.0)"},
        {800, 480, 100, 30, "(100.0, 450.0)"},
        {800, 480, 800, 480, "(800.0, 0.0)"},
        // 16:9: wider than the design, so x and y scale differently.
        {1280, 720, 0, 0, "(0.0, 480.0)"},
        {1280, 720, 320, 540, "(200.0, 120.0)"},
        {1280, 720, 640, 90, "(400.0, 420.0)"},
        {1280, 720, 1280, 720, "(800.0, 0.0)"},
        // 20:9, a tall phone held sideways.
        {2400, 1080, 600, 810, "(200.0, 120.0)"},
        {2400, 1080, 2400, 0, "(800.0, 480.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.x) +
                     "," + std::to_string(c.y));
        launchOn(c.width, c.height);
        touch(kTouchBegan, 0, c.x, c.y);
        ASSERT_EQ(game->touches.size(), 1u);
        EXPECT_EQ(game->touches[0], std::string("began 0 ") + c.design);
    }
}

TEST_F(NativeLifecycleTest, EveryTouchPhaseReachesTheGameAndAnUnknownOneIsIgnored) {
    launchOn(1280, 720);

    touch(kTouchBegan, 1, 320, 540);
    touch(kTouchMoved, 1, 640, 360);
    touch(7, 1, 0, 0);   // a phase the activity does not send
    touch(-1, 2, 0, 0);  // nor does it begin a touch
    touch(kTouchEnded, 1, 960, 180);
    touch(kTouchBegan, 2, 0, 720);
    touch(kTouchCancelled, 2, 1280, 0);

    EXPECT_EQ(game->touches, (std::vector<std::string>{
                                 "began 1 (200.0, 120.0)",
                                 "moved 1 (400.0, 240.0)",
                                 "ended 1 (600.0, 360.0)",
                                 "began 2 (0.0, 0.0)",
                                 "cancelled 2 (800.0, 480.0)",
                             }));
}

}  // namespace

// The game's side of the entry seam, for the phone's entry to create.
stage::Application* createGameApplication() {
    ++entries;
    game = std::make_unique<FakeGame>();
    return game.get();
}
