// The scene as every screen's scene() builds it: a window-sized root holding the screen's layer.

#include "stage/core/Scene.h"

#include <gtest/gtest.h>

#include "stage/core/Layer.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

using SceneTest = HeadlessEngine;

TEST_F(SceneTest, CreateWithHoldsTheContentAndRefusesNone) {
    Layer* screen = Layer::create();
    Scene* scene = Scene::createWith(screen);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(screen->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getContentSize(), Size(800, 480));

    // A screen whose creation failed gives no scene, so the switcher keeps the current one.
    EXPECT_EQ(Scene::createWith(nullptr), nullptr);
}

}  // namespace
}  // namespace stage::testing
