#pragma once
// Fixture of the widget and sound tests: the headless director with the
// generated asset set and every game and engine service fresh (a fresh audio
// engine, sound service and random generator, empty picture caches).

#include <string>
#include <vector>

#include "app/KXGameSound.h"
#include "stage/audio/AudioEngine.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/platform/FileUtils.h"
#include "support/GameFixtures.h"

namespace apptest {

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

    // A probe on the parent that claims every touch offered to it: the screen a
    // modal cover must keep its touches from.
    static TouchProbe* addTouchProbe(stage::Node* parent) {
        TouchProbe* probe = TouchProbe::create();
        probe->setTouchEnabled(true);
        parent->addChild(probe);
        return probe;
    }

    // The modal cover's look: black at opacity 160, the size of the window.
    static void expectModalCover(const stage::LayerColor* cover) {
        EXPECT_EQ(cover->getColor(), stage::Color3B::black());
        EXPECT_EQ(cover->getOpacity(), 160);
        EXPECT_EQ(cover->getContentSize(), stage::Size(800, 480));
    }

    // The files of the effects the audio engine was asked to play, in order.
    static std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const stage::AudioEngine::Record& record : stage::AudioEngine::get().getLog())
            if (record.kind == stage::AudioEngine::RecordKind::PlayEffect) files.push_back(record.file);
        return files;
    }
};

// A running scene whose whole screen is a touch probe: what a modal screen is
// opened on in the tests.
class ProbedSceneFixture : public AppWidgetFixture {
protected:
    void SetUp() override {
        AppWidgetFixture::SetUp();
        scene = stage::Scene::create();
        probe = addTouchProbe(scene);
        runScene(scene);
    }

    stage::Scene* scene = nullptr;
    TouchProbe* probe = nullptr;
};

}  // namespace apptest
