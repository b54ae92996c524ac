/*
 * Checks the random offset ShakeAction adds to a node and the node's return to where it started.
 * Some tests call startWithTarget, update and stop by hand with scripted random values, which
 * gives exact positions; others run the action through the frame loop, where only bounds and the
 * end state are checked. The fixture puts the node at (100, 200), so every expected position is
 * that point plus an offset.
 */
#include "app/ShakeAction.h"

#include <cmath>

#include "stage/platform/GameRandom.h"
#include "support/GameFixtures.h"

namespace {

using stage::GameRandom;

class ShakeActionTest : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        scene = stage::Scene::create();
        node = stage::Node::create();
        node->setPosition(100, 200);
        scene->addChild(node);
        runScene(scene);
    }

    stage::Scene* scene = nullptr;
    stage::Node* node = nullptr;
};

TEST_F(ShakeActionTest, TheOffsetIsTwoDrawsXFirstScaledByTheProgress) {
    ShakeAction* shake = ShakeAction::create(1, 15);
    shake->startWithTarget(node);

    GameRandom::get().pushScriptedUnit(0.75);  // x: 0.75 · 30 − 15 = 7.5
    GameRandom::get().pushScriptedUnit(0.25);  // y: −7.5
    // A spare value: one update takes two draws, so this one must still be queued afterwards and
    // becomes x of the next update.
    GameRandom::get().pushScriptedUnit(0.5);
    shake->update(0.5f);
    EXPECT_EQ(node->getPosition(), stage::Vec2(100 + 3.75f, 200 - 3.75f));
    EXPECT_EQ(GameRandom::get().scriptedLeft(), 1u);

    GameRandom::get().pushScriptedUnit(0.0);
    shake->update(1);  // 0.5 · 30 − 15 = 0, then 0 · 30 − 15
    EXPECT_EQ(node->getPosition(), stage::Vec2(100, 200 - 15));

    shake->stop();
    EXPECT_EQ(node->getPosition(), stage::Vec2(100, 200));
}

TEST_F(ShakeActionTest, EachAxisHasItsOwnStrength) {
    ShakeAction* shake = ShakeAction::createWithStrength(1, 10, 0);
    shake->startWithTarget(node);
    // x is 0 · 20 − 10 = −10, giving 90. With strength 0 the y draw of 0.9 has no effect.
    GameRandom::get().pushScriptedUnit(0.0);
    GameRandom::get().pushScriptedUnit(0.9);
    shake->update(1);
    EXPECT_EQ(node->getPosition(), stage::Vec2(90, 200));
    EXPECT_EQ(shake->clone(), nullptr);
    EXPECT_EQ(shake->reverse(), nullptr);
}

TEST_F(ShakeActionTest, StaysWithinTheStrengthAndEndsExactlyAtTheStart) {
    GameRandom::get().seed(12345);
    node->runAction(ShakeAction::create(0.5f, 15));
    stepFrames(1, 0);
    // Guards the bounds below, which a node that never moved would also pass.
    bool moved = false;
    for (int frame = 0; frame < 34; ++frame) {
        stepFrames(1);
        const stage::Vec2 offset = node->getPosition() - stage::Vec2(100, 200);
        EXPECT_LE(std::fabs(offset.x), 15);
        EXPECT_LE(std::fabs(offset.y), 15);
        moved = moved || offset != stage::Vec2();
    }
    EXPECT_TRUE(moved);
    stepFrames(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), stage::Vec2(100, 200));
}

TEST_F(ShakeActionTest, StoppedEarlyOrOfNoDurationTheNodeIsBackAtTheStart) {
    node->runAction(ShakeAction::create(2, 15));
    stepFrames(1, 0);
    // Ten frames end well before the 2 s are over, so the return to the start must come from the
    // stop and not from the action finishing.
    stepFrames(10);
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), stage::Vec2(100, 200));

    node->runAction(ShakeAction::create(0, 15));
    // Even a step of zero seconds completes an action of zero duration.
    stepFrames(1, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), stage::Vec2(100, 200));
}

}  // namespace
