// Callbacks that stop, start or remove things from inside a step. These also
// run under AddressSanitizer in CI: a composite touching freed memory after its
// own callback fails there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

// Callbacks append names to one trace, so both the order of entries and a missing entry show how
// far a composite got before it was stopped.
class ActionReentryTest : public ActionTest {
protected:
    CallFunc* mark(const std::string& name) {
        return CallFunc::create([this, name] { trace.push_back(name); });
    }
    CallFunc* call(std::function<void()> fn) { return CallFunc::create(std::move(fn)); }

    std::vector<std::string> trace;
};

TEST_F(ActionReentryTest, ACallbackStoppingItsOwnSequenceEndsItThere) {
    struct Case {
        const char* name;
        std::function<void(Node*, Action*)> stopIt;
    };
    // Four ways to stop the same action, by pointer, by tag and all at once, must end the sequence
    // alike.
    const Case cases[] = {
        {"stop action", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(12); }},
        {"stop all by tag", [](Node* n, Action*) { n->stopAllActionsByTag(12); }},
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Action* self = nullptr;
        node()->setVisible(true);
        // The callback captures this pointer by reference, because it is assigned only when
        // runAction returns, before the first step is taken.
        self =
            node()->runAction(Sequence::create(Blink::create(0.5f, 5), call([&] {
                                                   trace.push_back("stopping");
                                                   c.stopIt(node(), self);
                                               }),
                                               mark("same step"), DelayTime::create(0.25f), mark("later")));
        self->setTag(12);
        // The first step counts as time 0, so the blink of 0.5 ends on the third frame. The call
        // and the mark after it take no time and would both run in that frame, which is why the
        // mark's absence proves the stop acts at once.
        stepFrames(1, kQuarter);
        stepFrames(4, kQuarter);
        EXPECT_EQ(trace, (std::vector<std::string>{"stopping"}));
        EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
        // The node must end up visible although the blink toggled it and the sequence was cut
        // short.
        EXPECT_TRUE(node()->isVisible());
    }
}

TEST_F(ActionReentryTest, AStopAskedDeepInsideNestedCompositesReachesThemAll) {
    // eased(repeat(sequence(spawn(call), call))): the stop of the outermost
    // action must keep every level below from running more steps.
    Action* outer =
        EaseSineIn::create(Repeat::create(Sequence::create(Spawn::create(call([&] {
                                                                             trace.push_back("stopping");
                                                                             node()->stopAllActions();
                                                                         }),
                                                                         mark("same spawn")),
                                                           mark("same sequence"), DelayTime::create(1)),
                                          3));
    node()->runAction(outer);
    // Ten quarter-second frames are longer than two rounds of the repeated sequence, so a missing
    // entry means it was stopped, not that it was never reached.
    stepFrames(10, kQuarter);
    EXPECT_EQ(trace, (std::vector<std::string>{"stopping"}));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionReentryTest, TheLastCallOfASequenceMayStopItsOwnSequence) {
    node()
        ->runAction(Sequence::create(DelayTime::create(0.25f), mark("before"), call([&] {
                                         node()->stopActionByTag(12);
                                         trace.push_back("stopped");
                                     })))
        ->setTag(12);
    stepFrames(3, kQuarter);
    // The second entry is pushed after the stop, so the callback itself runs to its end even
    // though its own sequence has been stopped.
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "stopped"}));
    EXPECT_EQ(node()->getActionByTag(12), nullptr);
}

TEST_F(ActionReentryTest, ACallbackRemovingItsTargetEndsTheSequenceSafely) {
    bool destroyed = false;
    TrackedNode* doomed = TrackedNode::create(&destroyed);
    scene()->addChild(doomed);
    doomed->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.25f), CallFuncN::create([&](Node* target) {
            trace.push_back("removing");
            target->removeFromParent();
        }),
        CallFuncN::create([&](Node*) { trace.push_back("after removal"); }), DelayTime::create(1))));
    // Another action of the same node later in the pass must not step either.
    RefPtr<RecorderAction> probe(RecorderAction::create(5));
    // The test holds its own reference to the probe, so its counters can be read after the node
    // and its actions are gone.
    doomed->runAction(probe.get());
    stepFrames(1, kQuarter);
    stepFrames(1, kQuarter);
    EXPECT_EQ(trace, (std::vector<std::string>{"removing"}));
    EXPECT_TRUE(destroyed);
    // The probe steps once in the first frame. In the second the removal comes earlier in the
    // pass, so the probe gets no further step and is stopped exactly once.
    EXPECT_EQ(probe->progress.size(), 1u);
    EXPECT_EQ(probe->stops, 1);
    stepFrames(4, kQuarter);
    EXPECT_EQ(trace, (std::vector<std::string>{"removing"}));
}

TEST_F(ActionReentryTest, ACallbackRemovingTheWholeSceneBelowItsTarget) {
    bool destroyed = false;
    Node* holder = Node::create();
    scene()->addChild(holder);
    TrackedNode* child = TrackedNode::create(&destroyed);
    holder->addChild(child);
    // The child is removed through its parent rather than directly, while its spawn and the easing
    // around it are still in the middle of a step.
    child->runAction(EaseSineOut::create(Spawn::create(
        MoveBy::create(1, Vec2(10, 0)), Sequence::create(call([&] {
                                                             trace.push_back("removing the parent");
                                                             scene()->removeAllChildren();
                                                         }),
                                                         mark("after")))));
    stepFrames(3, kQuarter);
    EXPECT_EQ(trace, (std::vector<std::string>{"removing the parent"}));
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionReentryTest, ACallbackSwitchingScenesKeepsItsNodeAliveUntilTheSwap) {
    bool destroyed = false;
    TrackedNode* button = TrackedNode::create(&destroyed);
    scene()->addChild(button);
    button->runAction(Sequence::create(call([&] {
                                           // The replacement takes effect later, not inside this
                                           // call, so the button is still running here and the
                                           // rest of the step goes on.
                                           director().replaceScene(Scene::create());
                                           trace.push_back(button->isRunning() ? "still running" : "gone");
                                       }),
                                       mark("same step"), DelayTime::create(1), mark("never")));
    stepFrames(1, kQuarter);
    EXPECT_EQ(trace, (std::vector<std::string>{"still running", "same step"}));
    EXPECT_FALSE(destroyed);
    // Six frames cover 1.5 seconds, longer than the delay of 1, so the last mark would have shown
    // up if the old scene's actions had kept running.
    stepFrames(6, kQuarter);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(trace, (std::vector<std::string>{"still running", "same step"}));
}

TEST_F(ActionReentryTest, AnActionStartedByACallbackTakesItsFirstStepAtTheNextPass) {
    RefPtr<RecorderAction> probe(RecorderAction::create(1));
    // The new action joins while the pass is under way. Stepping it in that same pass would make
    // its progress begin one frame early.
    node()->runAction(call([&] { node()->runAction(probe.get()); }));
    stepFrames(1, kQuarter);
    EXPECT_TRUE(probe->progress.empty());
    // Two passes give the recorder its start at 0 and then one quarter second.
    stepFrames(2, kQuarter);
    EXPECT_EQ(probe->progress, (std::vector<float>{0, 0.25f}));
}

TEST_F(ActionReentryTest, ACallbackRestartingItsOwnSequenceLeavesOneRunningActionThatGoesOn) {
    RefPtr<ProbeAction> probe(ProbeAction::create(1));
    Action* self = nullptr;
    int calls = 0;
    self = node()->runAction(Sequence::create(DelayTime::create(0.25f), call([&] {
                                                  // Only the first call restarts the sequence;
                                                  // otherwise it would start over at the end of each
                                                  // delay and never get to the probe.
                                                  if (++calls > 1) return;
                                                  // The stop has to come first, because the very same
                                                  // action object is run again on the next line.
                                                  node()->stopAction(self);
                                                  node()->runAction(self);
                                              }),
                                              probe.get()));
    stepFrames(2, kQuarter);  // the start, then the delay ends and the callback restarts it
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(probe->updates.empty());
    // The frames are the new start, the end of the delay, where the second call returns early and
    // the probe begins at 0, and one more quarter second.
    stepFrames(3, kQuarter);  // a new first step, the delay again, then the probe
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(probe->updates, (std::vector<float>{0, 0.25f}));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionReentryTest, ACallbackPausingItsNodeHoldsTheNodesLaterActionsInThatPass) {
    RefPtr<ProbeAction> later(ProbeAction::create(1));
    RefPtr<ProbeAction> elsewhere(ProbeAction::create(1));
    Node* other = Node::create();
    scene()->addChild(other);
    // The pausing call is added first, so the node's other action is still waiting for its turn
    // when the pause happens. The second node shows that the rest of the pass goes on.
    node()->runAction(call([&] { node()->pauseTimersAndActions(); }));
    node()->runAction(later.get());
    other->runAction(elsewhere.get());
    stepFrames(1, kQuarter);
    EXPECT_TRUE(later->updates.empty());
    EXPECT_EQ(elsewhere->updates.size(), 1u);
    node()->resumeTimersAndActions();
    stepFrames(1, kQuarter);
    // The held action begins at 0 after the resume, so the paused pass is not counted as elapsed
    // time.
    EXPECT_EQ(later->updates, (std::vector<float>{0}));
}

TEST_F(ActionReentryTest, RestartingARunningSequenceStopsTheStepThatWasRunningOnce) {
    RefPtr<ProbeAction> running(ProbeAction::create(1));
    Action* self = nullptr;
    // Guards against a second restart, since the callback is reached again when the restarted
    // sequence gets that far.
    bool restarted = false;
    self = node()->runAction(
        Sequence::create(Spawn::create(running.get(), Sequence::create(DelayTime::create(0.5f), call([&] {
                                                                           if (restarted) return;
                                                                           restarted = true;
                                                                           node()->stopAction(self);
                                                                           node()->runAction(self);
                                                                       }))),
                         DelayTime::create(1)));
    // The inner delay of 0.5 ends on the third frame, while the probe beside it, which lasts 1, is
    // still halfway.
    stepFrames(3, kQuarter);
    ASSERT_TRUE(restarted);
    EXPECT_EQ(running->stops, 1);
    EXPECT_EQ(running->starts, 1);
    // The restarted sequence takes its first step here, which starts the probe a second time. The
    // stop count must stay at 1, or the interrupted run would have been stopped twice.
    stepFrames(1, kQuarter);
    EXPECT_EQ(running->starts, 2);
    EXPECT_EQ(running->stops, 1);
}

}  // namespace
}  // namespace stage::testing
