// The splash: after its 0.1 s fade it opens the story while the story has not
// been seen, otherwise the loading scene.

#include "app/SplashScene.h"

#include <gtest/gtest.h>

#include "stage/audio/AudioEngine.h"
#include "support/AppScenesFixture.h"

namespace {

using appscenes::AppScenesFixture;

class SplashSceneTest : public AppScenesFixture {};

TEST_F(SplashSceneTest, ChoosesTheStoryOnlyWhileItHasNotBeenSeen) {
    struct Case {
        bool storySeenStored;
        int storySeen;
        int next;
    };
    const Case cases[] = {
        {false, 0, SCENE_STORY},
        {true, 0, SCENE_STORY},
        {true, 1, SCENE_LOADING},
        {true, 7, SCENE_LOADING},
    };
    for (const Case& c : cases) {
        freshStart();
        if (c.storySeenStored) store(SAVE_STORY_SEEN, c.storySeen);

        scenes()->runSceneWithId(SCENE_SPLASH, false);
        // 0.1 s of game clock at 1.05 times real time: about 0.095 s.
        advance(0.08f);
        EXPECT_EQ(currentScene(), SCENE_SPLASH) << c.storySeen;
        advance(0.03f);

        EXPECT_EQ(currentScene(), c.next) << c.storySeen;
        EXPECT_EQ(scenes()->getLasttSceneId(), SCENE_SPLASH);
    }
}

TEST_F(SplashSceneTest, SceneHoldsOneSplashLayerThatDrawsNothing) {
    stage::Scene* scene = SplashScene::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* splash = dynamic_cast<SplashScene*>(scene->getChildren().front());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getChildrenCount(), 0u);
}

}  // namespace
