/*
 * Looks at single bones of a loaded armature: lookup by name, the display sprite and the frame
 * name behind it, placement in the world, and tint and opacity. The tests start from the pet plan,
 * four bones with body as the root, and reach the sprite through getDisplayRenderNode, which is
 * null for a bone that displays nothing. Positions pass from the bones' poses through the
 * armature's transform to world space, so the expected points can be worked out by hand.
 */
#include "stage/skeletal/Bone.h"

#include <gtest/gtest.h>

#include <string>

#include "SkeletalFixture.h"
#include "stage/actions/Actions.h"
#include "stage/media/Sprite.h"

namespace stage {
namespace {

using testing::ExportPlan;

// In radians, as the bone plans expect for kX and kY.
constexpr float kQuarterTurn = 1.57079632679f;

// Body at (0, 50) with a head on top (0, 60) and a hand beside it (30, 0), both
// children of the body; "tail" has no display.
ExportPlan pet() {
    ExportPlan plan = testing::figure("cw1");
    plan.bones.push_back({"hand", "body", 30, 0, 10, 10, 2});
    // No width or height is given, which leaves this bone without a display.
    plan.bones.push_back({"tail", "body", -30, 0});
    return plan;
}

class BoneTest : public testing::SkeletalTest {
protected:
    // Gives the place of the sprite's anchor in the world. The bone must have a display, so this
    // is not for "tail".
    static Vec2 worldOfDisplayAnchor(Bone* bone) {
        Sprite* display = bone->getDisplayRenderNode();
        return display->convertToWorldSpace(display->getAnchorPointInPoints());
    }
};

TEST_F(BoneTest, BonesAreFoundByNameWithTheirExportData) {
    Armature* armature = load(pet());
    ASSERT_NE(armature, nullptr);

    Bone* head = armature->getBone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getBoneName(), "head");
    EXPECT_EQ(head->getParentBoneName(), "body");
    EXPECT_EQ(head->getArmature(), armature);
    EXPECT_EQ(head->getFirstDisplayFrameName(), "cw1_head.png");
    EXPECT_FALSE(head->displaysNothing());
    EXPECT_EQ(head->getDisplayRenderNode()->getSpriteFrame()->getName(), "cw1_head.png");
    EXPECT_EQ(armature->getBone("Layer30"), nullptr);

    EXPECT_EQ(head->getTag(), kNoTag);
    head->setTag(13);  // a part that broke off
    // A second lookup returns the same bone, so a tag set by the game stays with it.
    EXPECT_EQ(armature->getBone("head")->getTag(), 13);
}

TEST_F(BoneTest, ABoneWithoutAUsableDisplayDisplaysNothing) {
    ExportPlan plan = pet();
    plan.bones.push_back({"wing", "body", 0, 0, 20, 20});
    const std::string path = addExport(plan);
    // The sheet lacks the wing's frame.
    ExportPlan sheet = plan;
    sheet.bones.pop_back();
    // Replaces the sheet that addExport made, under the same path and before the manager reads it.
    // The export itself still names cw1_wing.png.
    FileUtils::get().addVirtualFile("armature/cw10.plist", testing::sheetPlist(sheet));
    ASSERT_TRUE(manager().addArmatureFileInfo(path));
    Armature* armature = Armature::create("cw1");
    ASSERT_NE(armature, nullptr);

    Bone* wing = armature->getBone("wing");
    ASSERT_NE(wing, nullptr);
    EXPECT_TRUE(wing->displaysNothing());
    EXPECT_EQ(wing->getDisplayRenderNode(), nullptr);
    // The name of the wanted frame stays readable although nothing is shown. That sets this case
    // apart from a bone like "tail", whose name is empty.
    EXPECT_EQ(wing->getFirstDisplayFrameName(), "cw1_wing.png");
    EXPECT_TRUE(logged("cw1_wing.png"));
}

TEST_F(BoneTest, BoneWithoutDisplayIsDetectable) {
    Armature* armature = load(pet());
    ASSERT_NE(armature, nullptr);
    Bone* tail = armature->getBone("tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_TRUE(tail->displaysNothing());
    EXPECT_EQ(tail->getFirstDisplayFrameName(), "");
}

TEST_F(BoneTest, WorldPositionFollowsThePoseChainAndTheArmaturesTransform) {
    struct Case {
        const char* what;
        Vec2 position;
        float scaleX, scaleY, rotation;
        float bodyTurn;  // radians, counter-clockwise, on the body bone
        Vec2 head, hand;
    };
    // At rest the head is at y 100 + 50 + 60 = 210 and the hand at x 400 + 30. Scale 0.5 halves
    // these offsets, and a negative scaleX mirrors the hand to 400 - 15. A clockwise quarter turns
    // an offset (x, y) into (y, -x), so the hand's (30, 50) becomes (50, -30) and lands on (450,
    // 70). Turning the body bone instead leaves it at (0, 50) and swings the hand from (30, 0) to
    // (0, 30), thus to (0, 80).
    const Case cases[] = {
        {"at rest", {400, 100}, 1, 1, 0, 0, {400, 210}, {430, 150}},
        {"scaled", {400, 100}, 0.5f, 0.5f, 0, 0, {400, 155}, {415, 125}},
        {"facing left", {400, 100}, -0.5f, 0.5f, 0, 0, {400, 155}, {385, 125}},
        {"turned a quarter clockwise", {400, 100}, 1, 1, 90, 0, {510, 100}, {450, 70}},
        {"body bone turned a quarter", {0, 0}, 1, 1, 0, kQuarterTurn, {-60, 50}, {0, 80}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportPlan plan = pet();
        plan.name = "pose" + std::to_string(index++);
        // Equal skews on both axes amount to a plain rotation; different ones would shear the
        // bone.
        plan.bones[0].kX = plan.bones[0].kY = c.bodyTurn;
        Armature* armature = load(plan);
        ASSERT_NE(armature, nullptr);
        armature->setPosition(c.position);
        armature->setScaleX(c.scaleX);
        armature->setScaleY(c.scaleY);
        // Node rotation is in degrees and clockwise, unlike the bone's counter-clockwise radians.
        armature->setRotation(c.rotation);
        Node* layer = Node::create();
        // At the origin and unscaled, the layer adds nothing to the expected points.
        layer->setPosition(0, 0);
        layer->addChild(armature);
        runWith(layer);

        const Vec2 head = worldOfDisplayAnchor(armature->getBone("head"));
        const Vec2 hand = worldOfDisplayAnchor(armature->getBone("hand"));
        EXPECT_NEAR(head.x, c.head.x, 1e-3);
        EXPECT_NEAR(head.y, c.head.y, 1e-3);
        EXPECT_NEAR(hand.x, c.hand.x, 1e-3);
        EXPECT_NEAR(hand.y, c.hand.y, 1e-3);
        // The bone's own origin is the same point.
        const Vec2 origin = armature->getBone("hand")->convertToWorldSpace(Vec2());
        EXPECT_NEAR(origin.x, c.hand.x, 1e-3);
        EXPECT_NEAR(origin.y, c.hand.y, 1e-3);
    }
}

TEST_F(BoneTest, DisplayOriginIsItsLowerLeftCornerInWorldSpace) {
    Armature* armature = load(pet());
    ASSERT_NE(armature, nullptr);
    armature->setPosition(400, 100);
    armature->setScale(0.5f);
    runWith(armature);
    // The death pieces start at the display's origin: the head's 40 × 40 box centred on (400, 155).
    const Vec2 origin = armature->getBone("head")->getDisplayRenderNode()->convertToWorldSpace(Vec2());
    // At half scale the box is 20 wide and high, so its corner lies 10 to the left of and 10 below
    // the centre.
    EXPECT_NEAR(origin.x, 390, 1e-3);
    EXPECT_NEAR(origin.y, 145, 1e-3);
}

TEST_F(BoneTest, TintActionOnABoneReachesItsDisplay) {
    Armature* armature = load(pet());
    ASSERT_NE(armature, nullptr);
    runWith(armature);
    Bone* body = armature->getBone("body");
    Sprite* display = body->getDisplayRenderNode();
    body->runAction(Sequence::create(TintTo::create(0.2f, 255, 0, 0), TintTo::create(0.2f, 255, 255, 255)));

    stepFrames(11, 0.02f);  // the first step starts the sequence; then 0.2 s
    EXPECT_EQ(display->getDisplayedColor(), (Color3B{255, 0, 0}));
    // The head is a child of the body in the pose, but the body's tint does not pass on to it.
    EXPECT_EQ(armature->getBone("head")->getDisplayRenderNode()->getDisplayedColor(), Color3B::white());
    // Ten more steps are the 0.2 s of the second tint.
    stepFrames(10, 0.02f);
    EXPECT_EQ(display->getDisplayedColor(), Color3B::white());
}

TEST_F(BoneTest, OpacityZeroHidesOnlyThatBone) {
    Armature* armature = load(pet());
    ASSERT_NE(armature, nullptr);
    armature->getBone("hand")->setOpacity(0);
    EXPECT_EQ(armature->getBone("hand")->getDisplayRenderNode()->getDisplayedOpacity(), 0);
    EXPECT_EQ(armature->getBone("head")->getDisplayRenderNode()->getDisplayedOpacity(), 255);
    // The armature's opacity changes later keep the hidden part hidden.
    armature->setOpacity(150);
    // Opacities multiply: the hand's 0 stays 0 under any value of the armature, while the head
    // with its own 255 shows 150.
    EXPECT_EQ(armature->getBone("hand")->getDisplayRenderNode()->getDisplayedOpacity(), 0);
    EXPECT_EQ(armature->getBone("head")->getDisplayRenderNode()->getDisplayedOpacity(), 150);
}

}  // namespace
}  // namespace stage
