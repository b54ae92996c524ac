#pragma once
// Plays the Android activity's part on the desktop: creates the game through its
// native entry, drives the lifecycle callbacks, owns the frame loop (fixed frames
// of 1/70 s), feeds scripted touches and prints the timeline.

#include <vector>

#include "HostOptions.h"
#include "Timeline.h"
#include "TouchScript.h"

namespace stage {
class Application;
}

namespace host {

class GameHost {
public:
    GameHost(HostOptions options, Timeline& timeline);
    // Runs to the end; returns the process exit status.
    int run();

private:
    bool prepare();
    void startJava();
    void startAudio();
    void startGame();
    void runFrames();
    void handleBackground(double now);
    void deliverTouches(double now, long frame);
    void skipTouches(double now);
    void takeSnapshots(double now);
    void startRunOnceLobbyIsUp();

    HostOptions options_;
    Timeline& timeline_;
    std::vector<TouchEvent> touches_;
    std::size_t nextTouch_ = 0;
    long lastTouchFrame_ = -1;
    std::size_t nextSnapshot_ = 0;
    stage::Application* app_ = nullptr;
    bool inBackground_ = false;
    double foregroundAt_ = 0;
    std::size_t nextBackground_ = 0;
    int currentScene_ = -99;
    // The frame after which the lobby is up and the asked run starts; -1: none pending.
    long runStartFrame_ = -1;
    bool runStarted_ = false;
    long frames_ = 0;
};

constexpr double kFrameSeconds = 1.0 / 70;

}  // namespace host
