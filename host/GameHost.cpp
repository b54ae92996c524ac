#include "GameHost.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "DesktopJava.h"
#include "GameEntry.h"
#include "HostFolders.h"
#include "HostServices.h"
#include "app/KXSceneManager.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/HostChannel.h"
#include "stage/base/Log.h"
#include "stage/core/Application.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/core/TouchDispatcher.h"
#include "stage/loop/GameLoop.h"
#include "stage/media/ScreenRenderer.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameClock.h"
#include "stage/platform/KeyValueStore.h"
#include "world/KXGameMediator.h"

#ifndef RUNNER_ASSET_DIR
#define RUNNER_ASSET_DIR "assets"
#endif

namespace host {

namespace {

const char* levelName(stage::LogLevel level) {
    switch (level) {
        case stage::LogLevel::Debug:
            return "debug";
        case stage::LogLevel::Info:
            return "info";
        case stage::LogLevel::Warning:
            return "warning";
        case stage::LogLevel::Error:
            return "error";
    }
    return "log";
}

std::string describeMusic(const stage::AudioEngine::Record& record) {
    using Kind = stage::AudioEngine::RecordKind;
    switch (record.kind) {
        case Kind::PlayMusic:
            return "music " + Timeline::quote(record.file) + (record.loop ? " loop" : " once");
        case Kind::StopMusic:
            return "music stop";
        case Kind::PauseMusic:
            return "music pause";
        case Kind::ResumeMusic:
            return "music resume";
        default:
            return "music " + Timeline::quote(record.file);
    }
}

}  // namespace

GameHost::GameHost(HostOptions options, Timeline& timeline)
    : options_(std::move(options)), timeline_(timeline) {}

int GameHost::run() {
    if (!prepare()) return 1;
    startJava();
    startAudio();
    startGame();
    runFrames();
    // The game ended itself: its scene has left, so every service goes now, in the
    // service list's order. A run cut off at its time limit keeps them: a reset
    // would make the running scene leave, and its leave handlers may still store.
    if (stage::Director::get().isEnded()) HostServices::reset();
    timeline_.print("end frames " + std::to_string(frames_) + " scene " + std::to_string(currentScene_));
    return 0;
}

bool GameHost::prepare() {
    stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& text) {
        if (level < stage::LogLevel::Warning) return;
        timeline_.print(std::string(levelName(level)) + " " + tag + ": " + text);
    });
    stage::HostChannel::get().onSceneSwitched = [this](int id) {
        currentScene_ = id;
        timeline_.print("scene " + std::to_string(id));
        // The lobby is built now and swapped in at the next frame: the run starts after that one.
        if (id == SCENE_START && options_.run != RunStart::None && !runStarted_) runStartFrame_ = frames_ + 1;
    };

    if (!options_.touchesFile.empty()) {
        std::ifstream in(options_.touchesFile);
        if (!in) {
            std::fprintf(stderr, "game-host: cannot read %s\n", options_.touchesFile.c_str());
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto events = parseTouchScript(text.str(), error);
        if (!events) {
            std::fprintf(stderr, "game-host: %s: %s\n", options_.touchesFile.c_str(), error.c_str());
            return false;
        }
        touches_ = std::move(*events);
    }

    std::string assets = options_.assetDir.empty() ? std::string(RUNNER_ASSET_DIR) : options_.assetDir;
    if (std::string problem = assetFolderProblem(assets); !problem.empty()) {
        std::fprintf(stderr, "game-host: %s (--assets DIR names it)\n", problem.c_str());
        return false;
    }
    stage::FileUtils::get().setAssetRoot(assets);

    // Without a store that can be written, the progress of the whole run would be lost.
    std::string data = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    if (std::string problem = dataFolderProblem(data, "progress.kv"); !problem.empty()) {
        std::fprintf(stderr, "game-host: %s (--data DIR names it)\n", problem.c_str());
        return false;
    }
    stage::KeyValueStore::get().openFile(data + "/progress.kv");

    // The game sees a clock that starts at --clock (or now) and moves with the frames,
    // so a run with the same clock and touches is the same run.
    stage::GameClock::get().setFixed(options_.clock ? *options_.clock : std::time(nullptr));

    std::sort(options_.snapshots.begin(), options_.snapshots.end(),
              [](const Snapshot& a, const Snapshot& b) { return a.atSeconds < b.atSeconds; });
    std::sort(options_.backgrounds.begin(), options_.backgrounds.end(),
              [](const Background& a, const Background& b) { return a.atSeconds < b.atSeconds; });
    return true;
}

void GameHost::startJava() {
    auto& java = DesktopJava::get();
    java.setTipListener([this](const std::string& text) { timeline_.print("tip " + Timeline::quote(text)); });
    if (!java.start()) return;  // no JDK here: the game runs, its Java calls do nothing
    java.setPrizeAnswer(options_.prizeAnswer);
}

void GameHost::startAudio() {
    using Record = stage::AudioEngine::Record;
    stage::AudioEngine::get().setMusicListener(
        [this](const Record& record) { timeline_.print(describeMusic(record)); });
}

void GameHost::startGame() {
    // As the phone does: the native entry creates the application, then the
    // engine reports that launching has finished.
#if defined(RUNNER_HAVE_JNI)
    nativeAppInit(nullptr, nullptr);
#else
    createGameApplication();
#endif
    app_ = stage::Application::getInstance();
    if (app_ != nullptr) {
        timeline_.print("launch");
        app_->applicationDidFinishLaunching();
        return;
    }
    // No game application: an empty scene keeps the loop honest.
    STAGE_LOG_WARN("host", "the game created no application");
    stage::Director::get().runWithScene(stage::Scene::create());
}

void GameHost::runFrames() {
    const double limit = options_.seconds.value_or(kDefaultSeconds);
    const long totalFrames = std::lround(limit / kFrameSeconds);
    auto& director = stage::Director::get();
    for (long frame = 0; frame < totalFrames; ++frame) {
        const double now = frame * kFrameSeconds;
        timeline_.setTime(now);
        handleBackground(now);
        // A phone in the background gets no touches; the script's touches of that time are dropped.
        if (inBackground_)
            skipTouches(now);
        else
            deliverTouches(now, frame);
        // The phone's frame, except that armature files read off the game thread are
        // waited for, so that a run is reproducible.
        stage::GameLoop::step(static_cast<float>(kFrameSeconds), stage::LoaderHandOff::WaitForWorker);
        ++frames_;
        stage::GameClock::get().advance(kFrameSeconds);
        takeSnapshots(now);
        startRunOnceLobbyIsUp();
        if (director.isEnded()) {
            timeline_.print("director ended");
            break;
        }
    }
    timeline_.setTime(frames_ * kFrameSeconds);
}

void GameHost::handleBackground(double now) {
    if (inBackground_ && now + 1e-9 >= foregroundAt_) {
        inBackground_ = false;
        timeline_.print("foreground");
        if (app_)
            app_->applicationWillEnterForeground();
        else
            stage::Director::get().startAnimation();
    }
    if (!inBackground_ && nextBackground_ < options_.backgrounds.size() &&
        now + 1e-9 >= options_.backgrounds[nextBackground_].atSeconds) {
        const Background& b = options_.backgrounds[nextBackground_++];
        inBackground_ = true;
        foregroundAt_ = now + b.forSeconds;
        timeline_.print("background");
        if (app_)
            app_->applicationDidEnterBackground();
        else
            stage::Director::get().stopAnimation();
    }
}

void GameHost::deliverTouches(double now, long frame) {
    auto& dispatcher = stage::Director::get().getTouchDispatcher();
    while (nextTouch_ < touches_.size() && touches_[nextTouch_].atSeconds <= now + 1e-9) {
        const TouchEvent& event = touches_[nextTouch_];
        if (event.deferredOneFrame && lastTouchFrame_ == frame) return;  // the up of a tap waits a frame
        stage::Vec2 point(event.x, event.y);
        switch (event.kind) {
            case TouchKind::Down:
                dispatcher.touchBegan(event.finger, point);
                break;
            case TouchKind::Move:
                dispatcher.touchMoved(event.finger, point);
                break;
            case TouchKind::Up:
                dispatcher.touchEnded(event.finger, point);
                break;
        }
        lastTouchFrame_ = frame;
        ++nextTouch_;
    }
}

void GameHost::skipTouches(double now) {
    while (nextTouch_ < touches_.size() && touches_[nextTouch_].atSeconds <= now + 1e-9)
        ++nextTouch_;
}

void GameHost::takeSnapshots(double now) {
    while (nextSnapshot_ < options_.snapshots.size() &&
           options_.snapshots[nextSnapshot_].atSeconds <= now + 1e-9) {
        const Snapshot& shot = options_.snapshots[nextSnapshot_++];
        // The picture shows the frame that has just been stepped.
        if (stage::ScreenRenderer::writeRunningScene(shot.file))
            timeline_.print("snapshot " + Timeline::quote(shot.file));
        else
            STAGE_LOG_WARN("host", "snapshot %s not written", Timeline::quote(shot.file).c_str());
    }
}

// Once per process, as the lobby's buttons will: the game type, then the run scene.
void GameHost::startRunOnceLobbyIsUp() {
    if (runStarted_ || runStartFrame_ < 0 || frames_ <= runStartFrame_) return;
    runStarted_ = true;
    runStartFrame_ = -1;
    KXGameMediator::sharedMediator()->setGameType(options_.run == RunStart::BlackHole ? GAME_BLACK_HOLE
                                                                                      : GAME_NORMAL);
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_GAME, false);
}

}  // namespace host
