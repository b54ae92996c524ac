/*
 * A clipping node shows its children through the area of a stencil, and these tests read that area
 * as a world rectangle instead of drawing it. The stencil enters, freezes and is cleaned up along
 * with the clipping node, so its own actions can animate the opening. The rectangle is worked out
 * from the current transforms of the stencil, the node and its ancestors, and a point query tells
 * whether content at a place would show.
 */
#include "stage/media/ClippingNode.h"

#include <gtest/gtest.h>

#include "stage/actions/TransformActions.h"
#include "stage/core/Layer.h"
#include "stage/media/DrawNode.h"
#include "stage/media/Sprite.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// No image is needed: the content size alone gives the sprite the area it covers as a stencil.
Sprite* picture(float width, float height) {
    Sprite* sprite = Sprite::create();
    sprite->setContentSize(Size(width, height));
    return sprite;
}

class ClippingNodeTest : public testing::SceneTest {
protected:
};

// The colour layer scales about its centre. At y scale 0 the window is therefore a line at 60 +
// 200 / 2 = 160, and it opens up and down from there to cover 60 to 260.
TEST_F(ClippingNodeTest, TheStencilEntersWithTheNodeSoItsActionsOpenTheWindow) {
    // A cut-scene window: a colour layer whose y scale opens the view.
    RefPtr<Layer> skillLayer = Layer::create();
    LayerColor* window = LayerColor::create(Color4B{255, 255, 255, 255}, 800, 200);
    window->setPosition(0, 60);
    window->setScaleY(0);
    ClippingNode* clip = ClippingNode::create(window);
    clip->setAnchorPoint(Vec2());
    skillLayer->addChild(clip);
    window->runAction(ScaleTo::create(0.4f, 1, 1));

    stepFrames(10);  // not in the scene yet: the stencil waits like any node
    expectRect(clip->getStencilWorldRect(), Rect(0, 160, 800, 0));
    EXPECT_FALSE(window->isRunning());

    scene->addChild(skillLayer.get());
    EXPECT_TRUE(window->isRunning());
    stepFrames(29);
    expectRect(clip->getStencilWorldRect(), Rect(0, 60, 800, 200));

    // The closing action is added before the freeze, and the scale still at 1 after 20 frames
    // shows that it was held. It runs to its end once the tree enters again.
    window->runAction(ScaleTo::create(0.2f, 1, 0));
    skillLayer->Node::onExit();  // frozen with its tree
    stepFrames(20);
    EXPECT_FLOAT_EQ(window->getScaleY(), 1.0f);
    skillLayer->Node::onEnter();
    stepFrames(15);
    EXPECT_FLOAT_EQ(window->getScaleY(), 0.0f);
}

TEST_F(ClippingNodeTest, TheStencilRectFollowsTheTransformsOfStencilNodeAndAncestors) {
    // A framed story board: the clipping node centred in its frame, the stencil
    // a picture centred in the clipping node.
    Sprite* frame = picture(320, 220);
    frame->setPosition(400, 240);
    ClippingNode* clip = ClippingNode::create();
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setPosition(160, 110);
    clip->setContentSize(Size(300, 200));
    Sprite* stencil = picture(300, 200);
    stencil->setPosition(150, 100);
    clip->setStencil(stencil);
    clip->setAlphaThreshold(0.05f);
    frame->addChild(clip, -1, 8);
    scene->addChild(frame);

    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    // The frame's lower left corner is (400 - 160, 240 - 110) = (240, 130). The clipping node
    // starts 10 further each way, at (250, 140), and the stencil fills it exactly.
    expectRect(clip->getStencilWorldRect(), Rect(250, 140, 300, 200));
    EXPECT_TRUE(clip->showsWorldPoint(Vec2(260, 150)));
    EXPECT_FALSE(clip->showsWorldPoint(Vec2(200, 150)));

    frame->setPosition(500, 240);
    stencil->setScale(0.5f);
    // Nothing is cached from the first query. The node's corner is now (350, 140), and the
    // half-size stencil, still centred at (150, 100) in it, starts (75, 50) further on.
    expectRect(clip->getStencilWorldRect(), Rect(425, 190, 150, 100));
}

// The scale shrinks the hole about its centre to 50 × 50. Its middle is hidden and a point well
// outside is shown, the reverse of a normal stencil.
TEST_F(ClippingNodeTest, InvertedShowsChildrenOutsideTheStencilOnly) {
    Sprite* hole = picture(100, 100);
    hole->setPosition(300, 200);
    hole->setScale(0.5f);
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(Color4B{0, 0, 0, 100}));
    scene->addChild(clip);

    expectRect(clip->getStencilWorldRect(), Rect(275, 175, 50, 50));
    EXPECT_FALSE(clip->showsWorldPoint(Vec2(300, 200)));
    EXPECT_TRUE(clip->showsWorldPoint(Vec2(100, 100)));
}

TEST_F(ClippingNodeTest, ADrawNodeStencilClipsByItsShapes) {
    // The TV screen of a 120 × 120 button at (500, 300).
    Sprite* button = picture(120, 120);
    button->setPosition(500, 300);
    DrawNode* mask = DrawNode::create();
    const Vec2 screen[] = {{46, 58}, {88, 70}, {89, 95}, {39, 83}};
    const Color4F white{1, 1, 1, 1};
    mask->drawPolygon(screen, 4, white, 1, white);
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setContentSize(button->getContentSize());
    clip->setPosition(60, 60);
    button->addChild(clip, 10);
    scene->addChild(button);

    // The rectangle bounds the polygon's points: x from 39 to 89 and y from 58 to 95, moved by the
    // button's corner at (440, 240). The border width of 1 adds nothing to it.
    expectRect(clip->getStencilWorldRect(), Rect(479, 298, 50, 37));
}

// A stencil set on a running node enters at once and the one it replaces leaves. Removing the node
// with cleanup also stops the stencil's actions, although the stencil was set rather than added as
// a child.
TEST_F(ClippingNodeTest, ReplacedStencilLeavesAndCleanupStopsTheStencil) {
    Sprite* first = picture(10, 10);
    Sprite* second = picture(20, 20);
    ClippingNode* clip = ClippingNode::create(first);
    scene->addChild(clip);
    ASSERT_TRUE(first->isRunning());

    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(clip->getStencil(), second);

    second->runAction(ScaleTo::create(1, 2));
    clip->removeFromParent(true);
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
}

// Having no stencil means no clipping, even though the rectangle is empty, so callers cannot take
// an empty rectangle to mean that nothing shows.
TEST_F(ClippingNodeTest, WithoutAStencilEverythingShows) {
    ClippingNode* clip = ClippingNode::create();
    EXPECT_EQ(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getStencilWorldRect(), Rect());
    EXPECT_TRUE(clip->showsWorldPoint(Vec2(10, 10)));
}

}  // namespace
}  // namespace stage
