#include "app/ZQEncircleAction.h"

#include <algorithm>

#include "stage/actions/Actions.h"
#include "support/HeadlessEngine.h"

namespace {

constexpr int kBehind = -1;
constexpr int kFront = 10;

// The lobby's set-up: a tree at z 0 and an ornament circling it.
class ZQEncircleActionTest : public stage::testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = stage::Scene::create();
        tree = stage::Node::create();
        ornament = stage::Node::create();
        scene->addChild(tree, 0);
        scene->addChild(ornament, kFront);
        runScene(scene);
    }

    // a = 100, c = 60: 200 wide and 160 high around (400, 240).
    static _ellipseConfig ellipse(float focus = 60) {
        return _ellipseConfig{stage::Vec2(400, 240), 100, focus};
    }

    bool ornamentBehindTree() const {
        const auto& children = scene->getChildren();
        return std::find(children.begin(), children.end(), ornament) <
               std::find(children.begin(), children.end(), tree);
    }

    stage::Scene* scene = nullptr;
    stage::Node* tree = nullptr;
    stage::Node* ornament = nullptr;
};

TEST_F(ZQEncircleActionTest, GoesClockwiseFromTheLeftEndAndFallsShortOfAFullTurn) {
    ZQEncircleAction* orbit = ZQEncircleAction::create(2, ellipse(), kBehind, kFront);
    orbit->startWithTarget(ornament);
    struct Case {
        float t;
        stage::Vec2 expected;
    };
    const Case cases[] = {
        {0, {300, 240}},
        {0.25f, {400, 320}},
        {0.5f, {500, 240}},
        {0.75f, {400, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        orbit->update(c.t);
        // 6.28 · t lags 2π · t a little more at each quarter.
        EXPECT_NEAR(ornament->getPositionX(), c.expected.x, 0.3f);
        EXPECT_NEAR(ornament->getPositionY(), c.expected.y, 0.3f);
    }
    // The angle at t = 1 is 6.28 radians, not 2π: the node ends just below the left end.
    orbit->update(1);
    EXPECT_NEAR(ornament->getPositionX(), 300, 0.001f);
    EXPECT_NEAR(ornament->getPositionY(), 240 - 80 * 0.0031853f, 0.001f);
    EXPECT_LT(ornament->getPositionY(), 240);
}

TEST_F(ZQEncircleActionTest, PassesBehindOnTheUpperHalfAndInFrontOnTheLowerHalf) {
    ZQEncircleAction* orbit = ZQEncircleAction::create(1, ellipse(), kBehind, kFront);
    orbit->startWithTarget(ornament);

    orbit->update(0.25f);
    EXPECT_EQ(ornament->getLocalZOrder(), kBehind);
    EXPECT_TRUE(ornamentBehindTree());
    orbit->update(0.5f);  // still a little above the centre
    EXPECT_EQ(ornament->getLocalZOrder(), kBehind);
    orbit->update(0.75f);
    EXPECT_EQ(ornament->getLocalZOrder(), kFront);
    EXPECT_FALSE(ornamentBehindTree());

    // A z-order that is neither value becomes the front one, whatever the half.
    scene->reorderChild(ornament, 5);
    orbit->update(0.25f);
    EXPECT_EQ(ornament->getLocalZOrder(), kFront);
    orbit->update(0.3f);
    EXPECT_EQ(ornament->getLocalZOrder(), kBehind);
}

TEST_F(ZQEncircleActionTest, AFocusAtTheEndOfTheAxisMovesAlongALineInFront) {
    scene->reorderChild(ornament, 5);
    ZQEncircleAction* orbit = ZQEncircleAction::create(1, ellipse(100), kBehind, kFront);
    orbit->startWithTarget(ornament);
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        orbit->update(t);
        EXPECT_EQ(ornament->getPositionY(), 240);
        EXPECT_EQ(ornament->getLocalZOrder(), kFront);
    }
}

TEST_F(ZQEncircleActionTest, AFocusBeyondTheAxisIsLoggedAndGivesAFlatOrbit) {
    // The height is sqrt(a² − c²), so the sign of c does not matter.
    for (const float focus : {150.0f, -150.0f}) {
        SCOPED_TRACE(focus);
        clearLog();
        ZQEncircleAction* orbit = ZQEncircleAction::create(1, ellipse(focus), kBehind, kFront);
        orbit->startWithTarget(ornament);
        orbit->update(0.25f);
        EXPECT_EQ(ornament->getPositionY(), 240);
        EXPECT_NEAR(ornament->getPositionX(), 400, 0.3f);
        EXPECT_TRUE(logged("exceeds the half axis 100"));
    }
}

TEST_F(ZQEncircleActionTest, RepeatedForeverEachTurnStartsAgainAtTheLeftEnd) {
    auto* orbit = ZQEncircleAction::create(1, ellipse(), kBehind, kFront);
    EXPECT_EQ(orbit->clone(), nullptr);
    EXPECT_EQ(orbit->reverse(), nullptr);
    ornament->runAction(stage::RepeatForever::create(orbit));
    stepFrames(1, 0);
    stepFrames(1, 0.25f);
    EXPECT_NEAR(ornament->getPositionY(), 320, 0.2f);
    EXPECT_EQ(ornament->getLocalZOrder(), kBehind);

    stepFrames(3, 0.25f);  // a whole turn: back near the left end
    EXPECT_NEAR(ornament->getPositionX(), 300, 0.2f);
    EXPECT_NEAR(ornament->getPositionY(), 240, 0.5f);
}

}  // namespace
