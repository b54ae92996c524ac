/*
 * Builds armatures from generated exports and checks how they behave as nodes: size and anchor,
 * bounding box, colour, opacity, blending and playback. The fixture's load turns a plan into an
 * armature, runWith puts it in a running scene and stepFrames moves time on. Colour and opacity
 * pass from ancestors through the armature and its bones to the display sprites, so the tests set
 * values high up and read the displayed ones at the sprites. Size and box come from the default
 * pose and do not depend on playback.
 */
#include "stage/skeletal/Armature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletalFixture.h"
#include "stage/actions/Actions.h"
#include "stage/media/Sprite.h"

namespace stage {
namespace {

using testing::BonePlan;
using testing::ExportPlan;

// In radians, the unit of a bone plan's skew values.
constexpr float kHalfTurn = 3.14159265358979f;

class ArmatureTest : public testing::SkeletalTest {
protected:
    // One result per requested name, in the same order. A missing bone leaves a null, so the
    // indices still match.
    static std::vector<Sprite*> displays(Armature* armature, const std::vector<std::string>& bones) {
        std::vector<Sprite*> result;
        for (const std::string& name : bones) {
            Bone* bone = armature->getBone(name);
            result.push_back(bone ? bone->getDisplayRenderNode() : nullptr);
        }
        return result;
    }
};

TEST_F(ArmatureTest, UnknownNameGivesNullAndALogLine) {
    EXPECT_EQ(Armature::create("boy9"), nullptr);
    EXPECT_TRUE(logged("boy9"));
}

TEST_F(ArmatureTest, ContentSizeAndAnchorComeFromTheDefaultPoseDisplays) {
    struct Case {
        const char* what;
        std::vector<BonePlan> bones;
        Size size;
        Vec2 anchor;
    };
    // The size is that of the box around all displays, and the anchor is the place of the
    // armature's origin in it, -min / size. The turned arm, 100 by 20 and centred on (10, 0),
    // spans x 0 to 20 and y -50 to 50, which gives (0, 0.5). The stretched root moves the hand to
    // x 20 and doubles its width, so it spans 10 to 30 and the anchor is -10 / 20 = -0.5. Without
    // displays both stay zero.
    const Case cases[] = {
        {"body with a head on top", testing::figure("a").bones, {100, 130}, {0.5f, 0}},
        {"a root turned a quarter",
         {{"arm", "", 10, 0, 100, 20, 0, kHalfTurn / 2, kHalfTurn / 2}},
         {20, 100},
         {0, 0.5f}},
        {"a child under a stretched root without display",
         {{"root", "", 0, 0, 0, 0, 0, 0, 0, 2, 1}, {"hand", "root", 10, 0, 10, 10}},
         {20, 10},
         {-0.5f, 0.5f}},
        {"no display at all", {{"root", "", 5, 5}}, {0, 0}, {0, 0}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportPlan plan;
        // A name of its own keeps each case's export apart from the earlier ones in the same
        // manager.
        plan.name = "shape" + std::to_string(index++);
        plan.bones = c.bones;
        plan.movements = {{"stand", 10, true}};
        Armature* armature = load(plan);
        ASSERT_NE(armature, nullptr);
        EXPECT_NEAR(armature->getContentSize().width, c.size.width, 1e-3);
        EXPECT_NEAR(armature->getContentSize().height, c.size.height, 1e-3);
        EXPECT_NEAR(armature->getAnchorPoint().x, c.anchor.x, 1e-4);
        EXPECT_NEAR(armature->getAnchorPoint().y, c.anchor.y, 1e-4);
    }
}

TEST_F(ArmatureTest, BoundingBoxFollowsThePoseAndStaysWhilePlaying) {
    Armature* armature = load(testing::figure("boss"));
    ASSERT_NE(armature, nullptr);
    armature->setPosition(400, 100);
    armature->setScale(0.5f);
    runWith(armature);
    // Scale 0.5 turns the 100 by 130 box into 50 by 65, and anchor 0.5 puts its left edge at 400 -
    // 25 = 375.
    const Rect before = armature->boundingBox();
    EXPECT_NEAR(before.getMinX(), 375, 1e-3);
    EXPECT_NEAR(before.getMinY(), 100, 1e-3);
    EXPECT_NEAR(before.width(), 50, 1e-3);
    EXPECT_NEAR(before.height(), 65, 1e-3);

    armature->getAnimation()->play("attack");
    stepFrames(20);
    // Compared exactly: the box is that of the default pose, whatever frame is being played.
    EXPECT_EQ(armature->boundingBox(), before);
    EXPECT_EQ(armature->getContentSize(), Size(100, 130));
}

TEST_F(ArmatureTest, OpacityAndColourReachEveryBoneDisplay) {
    Armature* armature = load(testing::figure("hero"));
    ASSERT_NE(armature, nullptr);
    runWith(armature);
    const std::vector<Sprite*> parts = displays(armature, {"body", "head"});
    ASSERT_NE(parts[0], nullptr);
    ASSERT_NE(parts[1], nullptr);

    armature->setOpacity(150);  // the hero while protected
    armature->setColor({0, 255, 0});
    for (Sprite* part : parts) {
        EXPECT_EQ(part->getDisplayedOpacity(), 150);
        EXPECT_EQ(part->getDisplayedColor(), (Color3B{0, 255, 0}));
    }

    // A bone's own values multiply with the armature's.
    armature->getBone("head")->setOpacity(0);
    armature->getBone("head")->setColor({255, 128, 255});
    EXPECT_EQ(parts[1]->getDisplayedOpacity(), 0);
    // Channels multiply as fractions of 255: green is 255 * 128 / 255 = 128, while the armature's
    // red and blue of 0 keep those channels at 0.
    EXPECT_EQ(parts[1]->getDisplayedColor(), (Color3B{0, 128, 0}));
    EXPECT_EQ(parts[0]->getDisplayedOpacity(), 150);

    // Actions on the armature go through the same setters.
    armature->runAction(FadeTo::create(0.1f, 50));
    armature->runAction(TintTo::create(0.1f, 255, 255, 255));
    // Ten steps of 0.02 s are twice the actions' 0.1 s, so both have ended.
    stepFrames(10, 0.02f);
    EXPECT_EQ(parts[0]->getDisplayedOpacity(), 50);
    EXPECT_EQ(parts[0]->getDisplayedColor(), Color3B::white());
    // The armature's changes did not overwrite the head's own values: it stays hidden, and under
    // white its own colour shows unchanged.
    EXPECT_EQ(parts[1]->getDisplayedOpacity(), 0);
    EXPECT_EQ(parts[1]->getDisplayedColor(), (Color3B{255, 128, 255}));
}

TEST_F(ArmatureTest, ACascadingAncestorReachesTheDisplaysToo) {
    Armature* armature = load(testing::figure("cw3"));
    ASSERT_NE(armature, nullptr);
    Node* overlay = Node::create();
    // The overlay is a plain node, so cascading is switched on explicitly; the armature gets no
    // such call in these tests.
    overlay->setCascadeOpacityEnabled(true);
    overlay->addChild(armature);
    runWith(overlay);
    overlay->setOpacity(0);
    EXPECT_EQ(armature->getBone("head")->getDisplayRenderNode()->getDisplayedOpacity(), 0);
    // Going back to 255 must restore the display, which would fail if the 0 had been stored as the
    // bone's own opacity.
    overlay->setOpacity(255);
    EXPECT_EQ(armature->getBone("head")->getDisplayRenderNode()->getDisplayedOpacity(), 255);
}

TEST_F(ArmatureTest, BlendFunctionIsReadableAndReachesTheDisplays) {
    Armature* armature = load(testing::figure("boss"));
    ASSERT_NE(armature, nullptr);
    armature->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(armature->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(armature->getBone("head")->getDisplayRenderNode()->getBlendFunc(), BlendFunc::additive());
}

TEST_F(ArmatureTest, RemovalWithCleanupStopsPlaybackAndReAddingResumesIt) {
    ExportPlan plan = testing::figure("pet");
    Armature* armature = load(plan);
    ASSERT_NE(armature, nullptr);
    Scene* scene = runWith(armature);
    armature->getAnimation()->play("stand");
    stepFrames(5, 1.0f / 60);
    // Without this reference the removal below could destroy the armature before it is added
    // again.
    RefPtr<Armature> pooled(armature);  // a pool keeps it off the tree

    armature->removeFromParent(true);
    // Off the tree no time passes for the armature: ten steps leave it at frame 5.
    stepFrames(10, 1.0f / 60);
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), 5);

    scene->addChild(armature);
    // There is no new play call: playback carries on from frame 5, and three steps reach 8.
    stepFrames(3, 1.0f / 60);
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), 8);
}

TEST_F(ArmatureTest, TwoArmaturesOfOneExportPlayApart) {
    ASSERT_TRUE(manager().addArmatureFileInfo(addExport(testing::figure("boy1"))));
    Armature* first = Armature::create("boy1");
    Armature* second = Armature::create("boy1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(first);
    scene->addChild(second);
    runScene(scene);
    first->getAnimation()->play("stand");
    second->getAnimation()->setSpeedScale(2);
    second->getAnimation()->play("attack");
    // Seven steps of 1/60 s are seven frames at normal speed and fourteen at double speed.
    stepFrames(7, 1.0f / 60);

    EXPECT_EQ(first->getAnimation()->getCurrentFrameIndex(), 7);
    EXPECT_EQ(second->getAnimation()->getCurrentFrameIndex(), 14);
    // Both come from one export, yet each has its own bones.
    EXPECT_NE(first->getBone("head"), second->getBone("head"));
}

}  // namespace
}  // namespace stage
