#pragma once
// Fixture of the widget and sound tests: the headless director with the
// generated asset set and every game and engine service fresh (a fresh audio
// engine, sound service and random generator, empty picture caches).

#include <string>
#include <vector>

#include "app/KXGameSound.h"
#include "stage/audio/AudioEngine.h"
#include "stage/core/Layer.h"
#include "stage/platform/FileUtils.h"
#include "support/GameFixtures.h"

namespace apptest {

class AppWidgetFixture : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
    }

    // The sound service, made and past its first 200 ms, with its preloading
    // records cleared from the audio log.
    static KXGameSound* warmSound() {
        KXGameSound* sound = KXGameSound::sharedEngine();
        sound->playSoundInArray(1.0f);
        stage::AudioEngine::get().clearLog();
        return sound;
    }

    // The files of the effects the audio engine was asked to play, in order.
    static std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const stage::AudioEngine::Record& record : stage::AudioEngine::get().getLog())
            if (record.kind == stage::AudioEngine::RecordKind::PlayEffect) files.push_back(record.file);
        return files;
    }
};

// A full-screen layer that claims and counts the touches it is offered: what a
// modal popup must keep from the screen below it.
class TouchProbe : public stage::Layer {
public:
    static TouchProbe* create() { return stage::createObject<TouchProbe>(); }
    bool onTouchBegan(stage::Touch* /*touch*/, stage::Event* /*event*/) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

}  // namespace apptest
