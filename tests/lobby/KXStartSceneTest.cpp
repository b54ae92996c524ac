// The lobby shell lets go of the textures nobody uses when the lobby comes and goes.

#include "lobby/KXStartScene.h"

#include <gtest/gtest.h>

#include "lobby/ZQStart.h"
#include "stage/media/TextureCache.h"
#include "support/AppScenesFixture.h"
#include "world/KXGameMediator.h"

namespace {

using appscenes::AppScenesFixture;
using stage::TextureCache;

class KXStartSceneTest : public AppScenesFixture {};

TEST_F(KXStartSceneTest, DropsUnusedTexturesOnEnterAndOnExit) {
    TextureCache::get().addImage("gameStory/game_tg.png");
    ASSERT_NE(TextureCache::get().getTextureForKey("gameStory/game_tg.png"), nullptr);

    KXStartScene* lobby = KXStartScene::scene();
    ASSERT_NE(lobby, nullptr);
    runScene(lobby);
    EXPECT_EQ(TextureCache::get().getTextureForKey("gameStory/game_tg.png"), nullptr);

    // One loaded while the lobby runs, and used by nobody, goes when the lobby leaves.
    TextureCache::get().addImage("gameStory/pt_part7_bianshen.png");
    ASSERT_NE(TextureCache::get().getTextureForKey("gameStory/pt_part7_bianshen.png"), nullptr);
    director().replaceScene(stage::Scene::create());
    stepFrames(1, 0);

    EXPECT_EQ(TextureCache::get().getTextureForKey("gameStory/pt_part7_bianshen.png"), nullptr);
}

TEST_F(KXStartSceneTest, HoldsTheLobbyLayerAtZeroOrder) {
    KXStartScene* lobby = KXStartScene::scene();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ZQStart*>(lobby->getChildren().front()), nullptr);
    EXPECT_EQ(lobby->getChildren().front()->getLocalZOrder(), 0);
}

}  // namespace
