#pragma once
// A run scene in the headless engine with the generated asset set and what the
// loading scene leaves loaded (the animation packs): the run is switched to as
// the lobby does, frames are stepped after every background
// load has been read (as the desktop host does), and the game clock runs at
// real speed so that times read as in the run's own timeline.

#include <string>
#include <vector>

#include "actors/KXActor.h"
#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/Singleton.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXGameHud.h"
#include "hud/StandInPlay.h"
#include "stage/audio/AudioEngine.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "support/AppScenesFixture.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXGameScene.h"
#include "world/KXMapLayer.h"
#include "world/KXSharedJsonData.h"

namespace runscene {

class RunSceneFixture : public appscenes::AppScenesFixture {
protected:
    void SetUp() override {
        AppScenesFixture::SetUp();
        // What the game's start and the loading scene leave behind for every run.
        ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
        for (const char* pack : {"effect/effect_anima.xml", "effect/effect2_anima.xml", "box_anima.xml",
                                 "clearEarth/earth.xml", "game/game.xml"})
            Singleton<AnimatePacker3>::getInstance()->loadAnimations(pack);
    }

    // Frames of 1/70 s; the game clock since the run started counts along.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            stage::ArmatureDataManager::get().waitForLoader();
            director().step(kFrame);
            sinceStart += kFrame;
        }
    }

    // Steps until `seconds` of game clock have passed since the run started.
    void runUntil(double seconds) {
        while (sinceStart < seconds - 1e-6)
            frames(1);
    }

    // Switches to the run scene and steps one frame of 0 s: the scene has entered
    // and run its first load step.
    void enterRun(GAME_TYPE type = GAME_NORMAL) {
        registry()->setGameType(type);
        scenes()->runSceneWithId(SCENE_GAME, false);
        director().getScheduler().setTimeScale(1.0f);
        director().step(0);
    }

    // Through the whole load: on return the cover is gone and the run has just
    // been unfrozen (t = 0). Without the tutorial unless asked for.
    void startRun(GAME_TYPE type = GAME_NORMAL, bool withTutorial = false) {
        save(SAVE_GAME_GUIDE, withTutorial ? 0 : 1);
        enterRun(type);
        // The frame of the scene's entry is its first load step.
        frames(KXGameScene::kLastStep - registry()->getGameScene()->getLoadStep());
        sinceStart = 0;
    }

    // The hero's start flight cut short: no flight, effect or protection left,
    // running, in the air at (250, 200), where hits and road objects reach him.
    static void calmHero() {
        hero()->stopAllActions();
        hero()->schedule(&KXActor::update);
        // The end of the flight hops him out of it.
        hero()->flyCallBack();
        hero()->setSpeed(0);
        hero()->setIsInProtected(false);
        hero()->setActorState(HERO_JUMP);
        hero()->updateState(HERO_RUN, true);
        hero()->setPosition(stage::Vec2(KXActor::kHoldX, 200));
    }

    static void save(int id, int value) { KXGameSave::sharedGameSave()->updateValue(id, value, true); }
    static int cached(int id) { return KXGameSave::sharedGameSave()->getDataById(id, false); }

    static KXGameMediator* registry() { return KXGameMediator::sharedMediator(); }
    static KXControlLayer* control() { return registry()->getControlLayer(); }
    static KXGameHud* hud() { return registry()->getGameHudLayer(); }
    static KXMapLayer* map() { return control()->getMapLayer(); }
    static KXActor* hero() { return control()->getActor(); }

    // Plays of an effect file that reached the audio engine.
    static int effectPlays(const std::string& file) {
        int plays = 0;
        for (const auto& record : stage::AudioEngine::get().getLog())
            plays += record.kind == stage::AudioEngine::RecordKind::PlayEffect && record.file == file;
        return plays;
    }

    static KXEffectLayer* effects() { return registry()->getEffectLayer(); }

    // The texts of the effect layer's floating labels in flight.
    static std::vector<std::string> labelTexts() {
        std::vector<std::string> texts;
        for (stage::Node* child : effects()->getChildren()) {
            if (auto* font = dynamic_cast<stage::LabelBMFont*>(child)) texts.push_back(font->getString());
            if (auto* atlas = dynamic_cast<stage::LabelAtlas*>(child)) texts.push_back(atlas->getString());
        }
        return texts;
    }

    // The first child of `parent` showing the frame, or null.
    static stage::Sprite* childShowing(const stage::Node* parent, const char* frameName) {
        const stage::SpriteFrame* frame = stage::SpriteFrameCache::get().spriteFrameByName(frameName);
        for (stage::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<stage::Sprite*>(child);
            if (sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame)) return sprite;
        }
        return nullptr;
    }

    double sinceStart = 0;
};

}  // namespace runscene
