#pragma once
// Road objects under test: a running scene with the generated run sheets and the
// road-object animations loaded as a run has them, a scriptable random generator
// and an object layer that boxes are added to.

#include <cmath>

#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/Singleton.h"
#include "stage/core/Layer.h"
#include "stage/media/AnimationCache.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/GameRandom.h"
#include "support/HeadlessEngine.h"
#include "world/KXBox.h"
#include "world/KXGameMediator.h"

namespace boxtest {

class KXBoxFixture : public stage::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        resetServices();
        stage::FileUtils::get().setAssetRoot(RUNNER_ASSET_DIR);
        ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
        Singleton<AnimatePacker3>::getInstance()->loadAnimations("box_anima.xml");
        stage::SpriteFrameCache::get().addSpriteFramesWithFile("game/game.plist");
        layer = stage::Layer::create();
        scene->addChild(layer);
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

    // A box of a kind added to the object layer at a point.
    KXBox* place(int type, const stage::Vec2& at = {400, 240}) {
        KXBox* box = KXBox::createBox(type);
        if (box == nullptr) return nullptr;
        box->setPosition(at);
        layer->addChild(box);
        return box;
    }

    // Steps frames of 1/70 s until `seconds` have passed.
    static void advance(float seconds) { stepFrames(static_cast<int>(std::lround(seconds / kFrame))); }

    stage::Layer* layer = nullptr;
};

}  // namespace boxtest
