/*
 * Plays movements on armatures built from small export plans and compares everything sent to the
 * callbacks with an exact list. A test usually calls startFigure, which loads the figure, puts it
 * into the running scene and hooks up the recorder, then play, then step. Each entry begins with
 * the number of the step that sent it, so the lists check timing and order together. Tests that
 * react inside a callback set onMovement or onFrame, which run after the entry is written.
 */
#include "stage/skeletal/ArmatureAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkeletalFixture.h"
#include "stage/actions/Actions.h"

namespace stage {
namespace {

using testing::EventPlan;
using testing::ExportPlan;
using testing::MovementPlan;

// Movements run at 60 frames a second, so at speed 1 one step of this length is one frame and step
// numbers can be read as frame numbers.
constexpr float kStep = 1.0f / 60;

// The switch has no default, so a compiler can warn when a new event type is added; the question
// mark is for values outside the enumeration.
const char* typeName(MovementEventType type) {
    switch (type) {
        case MovementEventType::Start:
            return "start";
        case MovementEventType::Complete:
            return "complete";
        case MovementEventType::LoopComplete:
            return "loop";
    }
    return "?";
}

class ArmatureAnimationTest : public testing::SkeletalTest {
protected:
    // Frame counter (steps taken since the armature entered) and every event, as
    // "<step> <type> <movement>" and "<step> event <name> <origin>/<current> <bone>".
    void record(Armature* armature) {
        armature->getAnimation()->setMovementEventCallback(
            [this](Armature*, MovementEventType type, const std::string& id) {
                // Written before the hook runs, so an event caused by the hook comes after its
                // cause in the list.
                events.push_back(std::to_string(steps) + " " + typeName(type) + " " + id);
                // The hook is empty unless a test sets it, and calling an empty std::function
                // throws.
                if (onMovement) onMovement(type, id);
            });
        armature->getAnimation()->setFrameEventCallback(
            [this](Bone* bone, const std::string& name, int origin, int current) {
                // The origin is the frame the event is placed on, the current frame is where
                // playback has got to. They differ when a step passes the event: 3/12 is an event
                // on frame 3 sent by a step that reached 12.
                events.push_back(std::to_string(steps) + " event " + name + " " + std::to_string(origin) +
                                 "/" + std::to_string(current) + " " + (bone ? bone->getBoneName() : "null"));
                if (onFrame) onFrame(name);
            });
    }

    Armature* startFigure(const ExportPlan& plan) {
        Armature* armature = load(plan);
        // A fatal assertion needs a function returning void, so a failed load is only noted here
        // and does not stop the helper.
        EXPECT_NE(armature, nullptr);
        runWith(armature);
        record(armature);
        return armature;
    }

    void step(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) {
            // Raised before the step runs, so events of the first step carry the number 1.
            ++steps;
            stepFrames(1, dt);
        }
    }

    std::vector<std::string> events;
    std::function<void(MovementEventType, const std::string&)> onMovement;
    std::function<void(const std::string&)> onFrame;
    // Counts steps, not frames: it also rises while playback is paused, and one long step may
    // cover many frames.
    int steps = 0;
};

TEST_F(ArmatureAnimationTest, PlayOnceSendsStartEventsThenCompleteAtItsEndAndRestsOnTheLastFrame) {
    Armature* armature = startFigure(testing::figure("hero"));
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack");
    EXPECT_EQ(animation->getCurrentMovementID(), "attack");
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_TRUE(events.empty()) << "nothing is sent from inside play";

    // The movement has 30 frames; the ten extra steps show that nothing follows the complete event
    // and that the frame index stays at 30.
    step(40);

    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack", "12 event fire 12/12 body",
                                                "20 event hit 20/20 head", "30 complete attack"}));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(animation->getCurrentFrameIndex(), 30);
    EXPECT_EQ(animation->getCurrentMovementID(), "attack");
}

TEST_F(ArmatureAnimationTest, LoopingMovementSendsLoopCompleteEachTurnAndNeverComplete) {
    ExportPlan plan = testing::figure("boss");
    // Ten frames, looping, with events on frames 0 and 5. In the first turn the event on frame 0
    // is sent by the first step, which has already reached frame 1, hence 0/1. Later turns wrap
    // exactly onto frame 0 and give 0/0.
    plan.movements.push_back({"walk", 10, true, {{"step", 0}, {"land", 5}}});
    Armature* armature = startFigure(plan);
    armature->getAnimation()->play("walk");

    step(30);

    // A turn's frame 0 is reached the moment the turn before it ends.
    EXPECT_EQ(events,
              (std::vector<std::string>{"1 start walk", "1 event step 0/1 body", "5 event land 5/5 body",
                                        "10 loop walk", "10 event step 0/0 body", "15 event land 5/5 body",
                                        "20 loop walk", "20 event step 0/0 body", "25 event land 5/5 body",
                                        "30 loop walk", "30 event step 0/0 body"}));
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureAnimationTest, LoopFlagOfPlayOverridesTheExport) {
    Armature* armature = startFigure(testing::figure("boss"));
    // The third argument decides about looping: 1 makes this 20-frame movement repeat, although it
    // completes after one turn when played by name alone.
    armature->getAnimation()->play("be_hit", -1, 1);
    step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"1 start be_hit", "20 loop be_hit", "40 loop be_hit"}));
}

TEST_F(ArmatureAnimationTest, PlayOnceOfAMovementThatLoopsInItsExportCompletesOnceWithoutALoopEvent) {
    Armature* armature = startFigure(testing::figure("boss"));
    // Here the third argument is 0, which stops a 40-frame looping movement after its first turn;
    // a hundred steps would otherwise hold two loop events.
    armature->getAnimation()->play("stand", -1, 0);
    step(100);
    EXPECT_EQ(events, (std::vector<std::string>{"1 start stand", "40 complete stand"}));
    EXPECT_TRUE(armature->getAnimation()->isComplete());
}

TEST_F(ArmatureAnimationTest, CompleteComesAtTheStepThatReachesTheEndWhenStepsDoNotSumExactly) {
    // 30 frames at 60 frames a second end after 0.5 s: the 50th step of 0.01 s,
    // although fifty float steps of 0.01 sum to a hair less.
    Armature* armature = startFigure(testing::figure("hero"));
    armature->getAnimation()->play("attack");
    // The end needs a small tolerance: a strict comparison with the float sum would put the
    // complete event at step 51.
    step(60, 0.01f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "50 complete attack");
}

TEST_F(ArmatureAnimationTest, ReplacedMovementSendsNothingMoreAndPlayRestartsAtFrameZero) {
    Armature* armature = startFigure(testing::figure("hero"));
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack");
    step(10);
    animation->play("be_hit");  // replaces "attack" before its events and end
    step(10);
    animation->play("be_hit");  // the same movement again: from frame 0, no complete for the first play
    step(25);

    // The first "be_hit" has played 10 of its 20 frames when it is played again after step 20.
    // Starting over puts the end at 20 + 20 = 40; going on would have put it at 30.
    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack", "11 start be_hit", "21 start be_hit",
                                                "40 complete be_hit"}));
}

TEST_F(ArmatureAnimationTest, EventsFireAtTheirFrameUnderSpeedFactorAndGlobalTimeScale) {
    struct Case {
        float speed;
        float timeScale;
        float dt;
        int expectedStep;  // first step whose game time reaches 24 frames ÷ 60 fps ÷ speed
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.01f, 40},  // 0.4 s
        {1.2f, 1.0f, 0.01f, 34},  // 0.333 s
        {1.2f, 0.5f, 0.01f, 67},  // 0.333 s of game time = 0.667 s real
        {1.0f, 2.0f, 0.01f, 20},  // the run speeds up at a scene switch
        {2.0f, 1.0f, 0.1f, 2},    // coarse steps: reached inside the second step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", time scale " + std::to_string(c.timeScale));
        // The event sits in the middle of 48 frames, so its time is not mixed up with the end of
        // the movement.
        ExportPlan plan = testing::figure("pet");
        plan.movements = {{"ATK", 48, false, {{"shot", 24}}}};
        Armature* armature = load(plan);
        ASSERT_NE(armature, nullptr);
        runWith(armature);
        director().getScheduler().setTimeScale(c.timeScale);
        armature->getAnimation()->setSpeedScale(c.speed);
        // Zero means not fired yet, which works because the step number is raised to at least 1
        // before any event can come.
        int firedAt = 0;
        int step = 0;
        armature->getAnimation()->setFrameEventCallback(
            [&](Bone*, const std::string&, int, int) { firedAt = step; });
        armature->getAnimation()->play("ATK");
        // The limit ends the loop if the event is not sent at all; the comparison below then fails
        // with 0.
        while (firedAt == 0 && step < 1000) {
            ++step;
            stepFrames(1, c.dt);
        }
        EXPECT_EQ(firedAt, c.expectedStep);
        // The scheduler belongs to the director and not to the figure, so the scale would
        // otherwise carry over to whatever runs next.
        director().getScheduler().setTimeScale(1.0f);
        // Every case loads a figure under the same name, so its data is dropped before the next
        // load.
        manager().removeArmatureFileInfo("armature/pet.ExportJson");
    }
}

TEST_F(ArmatureAnimationTest, MovementsOwnSpeedMultipliesTheArmatures) {
    ExportPlan plan = testing::figure("monster");
    // The last value is the movement's own speed. Both factors must count: with 2 alone the end
    // would come at step 15, with 1.5 alone at step 20.
    plan.movements = {{"dash", 30, false, {}, 0, 2.0f}};
    Armature* armature = startFigure(plan);
    armature->getAnimation()->setSpeedScale(1.5f);
    armature->getAnimation()->play("dash");
    step(10);  // 30 frames ÷ (60 × 2 × 1.5) = 1/6 s = 10 steps
    EXPECT_EQ(events, (std::vector<std::string>{"1 start dash", "10 complete dash"}));
}

TEST_F(ArmatureAnimationTest, SeveralEventsInOneStepFireInFrameOrderWithTheCurrentFrame) {
    ExportPlan plan = testing::figure("boss");
    // The events are listed out of order, with 9 before 3 and 6, so the expected list shows that
    // they are sent by frame and not as they stand in the plan. All three report frame 12, where
    // the step ended.
    plan.movements = {{"attack", 30, false, {{"late", 9, "head"}, {"early", 3}, {"middle", 6, "head"}}}};
    Armature* armature = startFigure(plan);
    armature->getAnimation()->play("attack");
    step(1, 0.2f);  // 12 frames in one step

    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack", "1 event early 3/12 body",
                                                "1 event middle 6/12 head", "1 event late 9/12 head"}));
}

TEST_F(ArmatureAnimationTest, CompleteCallbackMayPlayTheNextMovement) {
    Armature* armature = startFigure(testing::figure("hero"));
    ArmatureAnimation* animation = armature->getAnimation();
    onMovement = [&](MovementEventType type, const std::string& id) {
        // The new movement is played during step 20 but starts with step 21. Its frames count from
        // 20, so its event on frame 12 comes at step 32 and its end at step 50.
        if (type == MovementEventType::Complete && id == "be_hit") animation->play("attack");
    };
    animation->play("be_hit");
    step(50);

    EXPECT_EQ(events, (std::vector<std::string>{"1 start be_hit", "20 complete be_hit", "21 start attack",
                                                "32 event fire 12/12 body", "40 event hit 20/20 head",
                                                "50 complete attack"}));
}

TEST_F(ArmatureAnimationTest, PlayInsideAFrameEventStopsTheOldMovementsRemainingEvents) {
    ExportPlan plan = testing::figure("hero");
    // The first two events lie within the twelve frames of the long step below. The one on frame 6
    // switches the movement, so "late" on frame 8 has to be dropped although the step has already
    // passed it.
    plan.movements = {{"attack_X_1", 30, false, {{"attack_X_2", 6}, {"late", 8}, {"end", 20}}},
                      {"attack_X_2", 30, false, {{"x2_fire", 10}}}};
    Armature* armature = startFigure(plan);
    onFrame = [&](const std::string& name) {
        if (name == "attack_X_2") armature->getAnimation()->play("attack_X_2");
    };
    armature->getAnimation()->play("attack_X_1");
    step(1, 0.2f);  // frames 0..12: "late" would come in the same step
    step(30);

    // The rest of the long step is not given to the new movement: it begins at step 2, and its
    // event on frame 10 comes at step 1 + 10 = 11.
    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack_X_1", "1 event attack_X_2 6/12 body",
                                                "2 start attack_X_2", "11 event x2_fire 10/10 body",
                                                "31 complete attack_X_2"}));
}

TEST_F(ArmatureAnimationTest, StopInsideACallbackEndsTheStep) {
    ExportPlan plan = testing::figure("hero");
    plan.movements = {{"attack", 30, false, {{"a", 2}, {"b", 4}}}};
    Armature* armature = startFigure(plan);
    onFrame = [&](const std::string& name) {
        if (name == "a") armature->getAnimation()->stop();
    };
    armature->getAnimation()->play("attack");
    // A tenth of a second is 6 frames, so both events are due in this step; stopping at the first
    // must hold back the second.
    step(1, 0.1f);
    step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack", "1 event a 2/6 body"}));
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureAnimationTest, CallbackMayRemoveTheArmatureWithCleanup) {
    ExportPlan plan = testing::figure("monster");
    plan.movements = {{"attack", 30, false, {{"kill", 3}, {"after", 4}}}};
    Armature* armature = startFigure(plan);
    bool aliveInCallback = false;
    onFrame = [&](const std::string& name) {
        if (name != "kill") return;
        // Removes the armature, with cleanup, from inside its own update. The event on frame 4 is
        // due in the same step and must not follow.
        armature->removeFromParent(true);
        // Still usable inside the callback: the update holds the armature.
        aliveInCallback = armature->getAnimation()->getCurrentMovementID() == "attack";
        Node* replacement = Node::create();
        // Changes the children of the scene once more while the step that made the callback is
        // still running.
        director().getRunningScene()->addChild(replacement);
    };
    armature->getAnimation()->play("attack");
    step(1, 0.1f);
    step(60);

    EXPECT_TRUE(aliveInCallback);
    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack", "1 event kill 3/6 body"}));
}

TEST_F(ArmatureAnimationTest, CompleteCallbackMayRemoveTheArmature) {
    Armature* armature = startFigure(testing::figure("pet"));
    onMovement = [&](MovementEventType type, const std::string&) {
        // The test keeps no reference of its own, so the armature is not touched again after this
        // call.
        if (type == MovementEventType::Complete) armature->removeFromParent(true);
    };
    armature->getAnimation()->play("be_hit");
    step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"1 start be_hit", "20 complete be_hit"}));
}

TEST_F(ArmatureAnimationTest, PauseHoldsTimeResumeContinuesStopEnds) {
    Armature* armature = startFigure(testing::figure("hero"));
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("attack");
    step(5);
    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isPaused());
    step(100);
    animation->resume();
    // The step counter went on during the pause: 5 + 100 + 7 = 112, while playback has only
    // reached frame 12.
    step(7);  // frame 12 after 5 + 7 playing steps
    ASSERT_EQ(events.back(), "112 event fire 12/12 body");
    animation->stop();
    animation->resume();  // the hero's gate resumes after stopping; nothing comes back
    step(60);

    EXPECT_EQ(events, (std::vector<std::string>{"1 start attack", "112 event fire 12/12 body"}));
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(ArmatureAnimationTest, UnknownMovementIsLoggedAndTheCurrentOneGoesOn) {
    Armature* armature = startFigure(testing::figure("hero"));
    armature->getAnimation()->play("stand");
    // The failed call must leave the movement alone: "stand" still sends its loop event at step
    // 40, counted from its own play.
    armature->getAnimation()->play("no_such_move");

    EXPECT_TRUE(logged("no_such_move"));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "stand");
    step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"1 start stand", "40 loop stand"}));
}

TEST_F(ArmatureAnimationTest, PlaybackFreezesWithItsTreeButNotWithItsParentsTimers) {
    // Loaded by hand instead of through startFigure because the armature has to sit below a holder
    // node.
    Armature* armature = load(testing::figure("boss1"));
    ASSERT_NE(armature, nullptr);
    Node* holder = Node::create();
    holder->addChild(armature);
    runWith(holder);
    record(armature);
    armature->getAnimation()->play("be_hit");

    // The purify figure: all of its owner's timers and actions stopped; it still animates.
    holder->stopAllActions();
    holder->unscheduleAllTimers();
    holder->pauseTimersAndActions();
    step(5);
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), 5);

    // A freeze (the base leave handler over the tree) stops it; the unfreeze continues.
    holder->Node::onExit();
    step(50);
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), 5);
    holder->Node::onEnter();
    step(15);

    // Of the 70 steps, 50 were frozen; the 5 before and the 15 after make up the 20 frames of the
    // movement.
    EXPECT_EQ(events, (std::vector<std::string>{"1 start be_hit", "70 complete be_hit"}));
}

TEST_F(ArmatureAnimationTest, ArmatureRunsActionsWhilePlaying) {
    Armature* armature = startFigure(testing::figure("hero"));
    armature->getAnimation()->play("stand");
    armature->runAction(MoveTo::create(0.5f, Vec2(100, 0)));
    // The move takes 30 steps after its starting one, 31 in all. That is still within the 40-frame
    // turn of "stand", so the frame index has not wrapped.
    step(31);  // the action's first step only starts it
    EXPECT_NEAR(armature->getPositionX(), 100, 1e-3);
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), 31);
}

}  // namespace
}  // namespace stage
