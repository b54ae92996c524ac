/*
 * Checks the flip from points counted down from the top to the engine's points counted up from the
 * bottom: y becomes height minus y, and x stays.
 */
#include "app/DesignCoordinates.h"

#include "stage/core/Node.h"
#include "support/HeadlessEngine.h"

namespace {

class DesignCoordinatesTest : public stage::testing::HeadlessEngine {};

TEST_F(DesignCoordinatesTest, WorldPointsCountFromTheTopOfTheWindow) {
    EXPECT_EQ(psPosToWorld(stage::Vec2(0, 0)), stage::Vec2(0, 480));
    EXPECT_EQ(psPosToWorld(stage::Vec2(120, 30)), stage::Vec2(120, 450));
    EXPECT_EQ(psPosToWorld(stage::Vec2(800, 480)), stage::Vec2(800, 0));

    // The height is looked up at the call, not remembered: 768 - 8 = 760.
    director().getView()->setDesignResolutionSize(1024, 768, stage::ResolutionPolicy::ExactFit);
    EXPECT_EQ(psPosToWorld(stage::Vec2(10, 8)), stage::Vec2(10, 760));
}

TEST_F(DesignCoordinatesTest, NodePointsCountFromTheTopOfTheNode) {
    stage::Node* panel = stage::Node::create();
    panel->setContentSize(stage::Size(300, 200));
    EXPECT_EQ(psPosToNode(stage::Vec2(40, 0), panel), stage::Vec2(40, 200));
    EXPECT_EQ(psPosToNode(stage::Vec2(40, 50), panel), stage::Vec2(40, 150));

    // Without a node the window's height is used: 480 - 50 = 430.
    EXPECT_EQ(psPosToNode(stage::Vec2(40, 50), nullptr), stage::Vec2(40, 430));
    EXPECT_TRUE(logged("psPosToNode: no node given"));
}

}  // namespace
