#pragma once
// A running scene with a stand-in for the control layer, the generated asset
// set with the effect animations and the run's sheets loaded as a run has them,
// a scriptable random generator and a map whose scroll a test sets.

#include <cmath>

#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/Singleton.h"
#include "stage/core/Layer.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameRandom.h"
#include "support/HeadlessEngine.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace worldtest {

// The map as the effects see it: stopped or scrolling by a fixed gap a frame,
// without a level of its own (no road, pools or enemies are built).
class ScrollingMapDouble : public KXMapLayer {
public:
    static ScrollingMapDouble* create() { return stage::createObject<ScrollingMapDouble>(); }
    void onEnterTransitionDidFinish() override { stage::Layer::onEnterTransitionDidFinish(); }
    float updateMoveGapWithHeroState(float /*dt*/) override { return gapPerFrame; }
    float gapPerFrame = 0;
};

class EffectLayerFixture : public stage::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        resetServices();
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
        ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
        // What the loading scene and the run scene's steps before 60 leave loaded.
        Singleton<AnimatePacker3>::getInstance()->loadAnimations("effect/effect_anima.xml");
        for (const char* sheet : {"bg.plist", "game/game.plist", "game/words.plist"})
            stage::SpriteFrameCache::get().addSpriteFramesWithFile(sheet);

        controlLayer = stage::Layer::create();
        scene->addChild(controlLayer);
        map = ScrollingMapDouble::create();
        controlLayer->addChild(map);
        KXGameMediator::sharedMediator()->setMapLayer(map);
    }

    void TearDown() override {
        SceneTest::TearDown();
        resetServices();
    }

    static void resetServices() {
        KXGameMediator::purgeSharedMediator();
        Singleton<AnimatePacker3>::resetForTests();
        ImageEncrypGlobal::resetForTests();
        stage::AnimationCache::reset();
        stage::SpriteFrameCache::reset();
        stage::TextureCache::reset();
        stage::GameRandom::reset();
        stage::FileUtils::reset();
    }

    // The frame at which actions started since the last one take their first
    // step, of 0 s: an effect's clock starts at the end of it.
    static void firstStep() { stepFrames(1); }

    // Steps frames of 1/70 s until `seconds` have passed.
    static void advance(float seconds) { stepFrames(static_cast<int>(std::lround(seconds / kFrame))); }

    static bool showsFrame(const stage::Sprite* sprite, const char* frame) {
        return sprite->isFrameDisplayed(stage::SpriteFrameCache::get().spriteFrameByName(frame));
    }

    stage::Layer* controlLayer = nullptr;
    ScrollingMapDouble* map = nullptr;
};

}  // namespace worldtest
