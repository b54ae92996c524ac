// The node tree: enter, leave and cleanup, freezing through the base handlers,
// child order, and the transform from node space to the world.

#include "stage/core/Node.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CoreProbes.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

// Drives small node trees through adding, freezing, removal and frame steps, then compares the
// event log, tick counts and mapped points with expected values. Probes append their enter,
// finish, update, exit and cleanup events to the shared log, so one comparison checks both which
// handlers ran and in what order. Tests clear the log just before the step they examine. Nodes
// that must outlive a frame without a parent are held in a RefPtr.
class NodeTest : public testing::SceneTest {
protected:
    EventLog log;
};

TEST_F(NodeTest, AddingToARunningParentEntersThenFinishesInsideTheAdd) {
    Probe* child = Probe::make("child", &log);
    child->addChild(Probe::make("grandchild", &log));
    scene->addChild(child);
    // The whole subtree enters, parent first, before any node finishes. A finish handler can
    // therefore rely on its descendants already running.
    EXPECT_EQ(log, (EventLog{"child.enter", "grandchild.enter", "child.etdf", "grandchild.etdf"}));
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(child->hasFinishedEnterTransition());
}

TEST_F(NodeTest, AddingToAParentThatIsNotRunningEntersNothing) {
    RefPtr<Node> detached(Node::create());
    Probe* child = Probe::make("child", &log);
    detached->addChild(child);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, ChildrenAddedInsideTheFinishHandlerFinishAtOnce) {
    Probe* outer = Probe::make("outer", &log);
    bool innerFinishedWithinAdd = false;
    outer->afterTransition = [&] {
        Probe* inner = Probe::make("inner", &log);
        outer->addChild(inner);
        // Read while addChild has only just returned, still inside outer's finish handler. The log
        // alone could not tell a finish within the add from one that came later in outer's own
        // pass.
        innerFinishedWithinAdd = inner->hasFinishedEnterTransition();
    };
    scene->addChild(outer);
    EXPECT_TRUE(innerFinishedWithinAdd);
    EXPECT_EQ(log, (EventLog{"outer.enter", "outer.etdf", "inner.enter", "inner.etdf"}));
}

TEST_F(NodeTest, AChildAddedInsideItsParentsEnterFinishesItsEnterOnce) {
    Probe* outer = Probe::make("outer", &log);
    outer->afterEnter = [&] { outer->addChild(Probe::make("inner", &log)); };
    scene->addChild(outer);
    // Both the nested add and outer's finish pass could reach inner, so this guards against a
    // double finish.
    EXPECT_EQ(std::count(log.begin(), log.end(), "inner.etdf"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "inner.enter"), 1);
}

TEST_F(NodeTest, TimersAndActionsRegisteredBeforeEnteringStartPausedAndRunFromEntry) {
    Probe* probe = Probe::make("p", &log);
    probe->schedule(&Probe::tick, 0.5f);
    probe->scheduleUpdate();
    auto* action = RecorderAction::create(1.0f);
    probe->runAction(action);
    // The probe has no parent yet, and an unheld node is destroyed when the frame ends. Without
    // this reference the steps below would leave the pointer dangling.
    RefPtr<Probe> keep(probe);
    // Ten frames of 0.1 s make 1 s, enough for two firings and the whole action if either were
    // running.
    stepFrames(10, 0.1f);
    EXPECT_EQ(probe->ticks, 0);
    EXPECT_TRUE(action->progress.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.update"), 0);

    scene->addChild(probe);
    stepFrames(5, 0.1f);
    EXPECT_EQ(probe->ticks, 1);  // the 0.5 s count started at the entry
    EXPECT_EQ(action->progress.size(), 5u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.update"), 5);
}

TEST_F(NodeTest, BaseLeaveHandlerFreezesAndBaseEnterHandlerUnfreezesWithoutRerunningTheFinish) {
    Probe* layer = Probe::make("layer", &log);
    Probe* child = Probe::make("child", &log);
    layer->addChild(child);
    scene->addChild(layer);
    child->schedule(&Probe::tick);
    auto* action = RecorderAction::create(10);
    child->runAction(action);
    stepFrames(1);
    log.clear();

    // The qualified call skips the probe's own override and runs only the base handler. The layer
    // stays in the scene, but its subtree stops running and its timers and actions pause.
    layer->Node::onExit();
    layer->Node::onExit();  // a second freeze changes nothing
    EXPECT_FALSE(child->isRunning());
    stepFrames(3);
    // The single tick comes from the frame before the freeze; the three frozen frames add none.
    EXPECT_EQ(child->ticks, 1);
    EXPECT_EQ(action->progress.size(), 1u);

    // Added while frozen: not entered until the unfreeze, which never runs the finish handler.
    Probe* late = Probe::make("late", &log);
    layer->addChild(late);
    log.clear();
    layer->Node::onEnter();
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.etdf"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.etdf"), 0);
    stepFrames(2);
    // One tick before the freeze plus two after it gives 3. The frozen frames are not made up for.
    EXPECT_EQ(child->ticks, 3);
    EXPECT_EQ(action->progress.size(), 3u);

    // Added after the unfreeze: enter then finish, inside the add.
    log.clear();
    layer->addChild(Probe::make("after", &log));
    EXPECT_EQ(log, (EventLog{"after.enter", "after.etdf"}));

    // Also below a node that was added during the freeze.
    log.clear();
    // The unfreeze entered late without running its finish handler, yet an add below it must still
    // deliver both events.
    late->addChild(Probe::make("grand", &log));
    EXPECT_EQ(log, (EventLog{"grand.enter", "grand.etdf"}));
}

TEST_F(NodeTest, UnfreezeLiftsAnExplicitPause) {
    Probe* layer = Probe::make("layer", &log);
    scene->addChild(layer);
    layer->schedule(&Probe::tick);
    // The pause is not remembered apart from the freeze: entering again resumes the timers
    // regardless. Code that wants a pause to outlast a freeze has to apply it again.
    layer->pauseTimersAndActions();
    layer->Node::onExit();
    layer->Node::onEnter();
    stepFrames(1);
    EXPECT_EQ(layer->ticks, 1);
}

TEST_F(NodeTest, RemovalWithCleanupDropsEverythingAndWithoutKeepsItPaused) {
    Probe* pooled = Probe::make("pooled", &log);
    Probe* gone = Probe::make("gone", &log);
    scene->addChild(pooled);
    scene->addChild(gone);
    // Both nodes lose their parent below and frames are stepped afterwards, so these references
    // keep them alive.
    RefPtr<Probe> keepPooled(pooled), keepGone(gone);
    for (Probe* p : {pooled, gone}) {
        p->schedule(&Probe::tick, 0.3f);
        p->runAction(RecorderAction::create(10));
    }
    // Brings the timers to 0.2 s, just short of their 0.3 s interval.
    stepFrames(2, 0.1f);
    log.clear();

    pooled->removeFromParent(false);
    gone->removeFromParent(true);
    EXPECT_EQ(log, (EventLog{"pooled.exit", "gone.exit", "gone.cleanup"}));
    EXPECT_EQ(gone->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(gone->isTimerScheduled(timerFn(&Probe::tick)));
    EXPECT_EQ(pooled->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(pooled->isTimerScheduled(timerFn(&Probe::tick)));
    // Another 0.5 s would fire the kept timer if it were not paused while out of the tree.
    stepFrames(5, 0.1f);
    EXPECT_EQ(pooled->ticks, 0);

    // Re-added: the kept timer resumes with its accumulated 0.2 s.
    scene->addChild(pooled);
    stepFrames(1, 0.1f);
    EXPECT_EQ(pooled->ticks, 1);
    // A cleaned-up node works again once it registers afresh.
    scene->addChild(gone);
    gone->schedule(&Probe::tick);
    stepFrames(1, 0.1f);
    EXPECT_EQ(gone->ticks, 1);
}

TEST_F(NodeTest, RemovedNodesLiveUntilTheFrameEndsUnlessSomeoneHoldsThem) {
    bool destroyed = false;
    Probe* child = Probe::make("child", &log);
    child->destroyed = &destroyed;
    scene->addChild(child);
    child->removeFromParent();
    // Removal drops the parent's hold, but the node survives until the frame ends, so code still
    // running in this frame can use it.
    EXPECT_FALSE(destroyed);
    stepFrames(1);
    EXPECT_TRUE(destroyed);

    bool unaddedDestroyed = false;
    Probe::make("never added", &log)->destroyed = &unaddedDestroyed;
    stepFrames(1);
    EXPECT_TRUE(unaddedDestroyed);
}

TEST_F(NodeTest, ChildrenKeepZThenOrderOfAdding) {
    Node* parent = Node::create();
    scene->addChild(parent);
    auto named = [](const char* name, int z) {
        Node* n = Node::create();
        n->setName(name);
        n->setLocalZOrder(z);
        return n;
    };
    parent->addChild(named("b", 1));  // stored z used
    parent->addChild(named("a", 0));
    parent->addChild(named("c", 1), 1, 7);
    // The z passed to the add wins over the stored 0, which puts this node in front of the list.
    parent->addChild(named("neg", 0), -1);
    Node* d = named("d", 0);
    parent->addChild(d, 0, 7);
    // Changing z re-sorts the node behind those already at that z: d joins b and c at z 1 and
    // lands after both, although its tag and parent stay the same.
    d->setLocalZOrder(1);  // goes last among z 1

    std::vector<std::string> names;
    for (Node* n : parent->getChildren())
        names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"neg", "a", "b", "c", "d"}));
    EXPECT_EQ(parent->getChildren()[1]->getTag(), kNoTag);
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "c");  // duplicate tags: the first
    parent->removeChildByTag(42);                         // missing tag: no-op
    // Only the first match, c, goes. That makes d the first child with tag 7 and leaves four of
    // the five children.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "d");
    EXPECT_EQ(parent->getChildrenCount(), 4u);
    EXPECT_EQ(d->getScene(), scene);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(child);
    // The refused add must leave both trees as they were: the child stays under a and b stays
    // empty. Adding null is likewise ignored.
    b->addChild(child);
    a->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("already has a parent"));
}

TEST_F(NodeTest, TransformsMapNodePointsToTheWorld) {
    struct Case {
        const char* name;
        Vec2 position;
        // A fraction of the size, not a distance: (0.5, 0.5) of a 40 by 20 node is the local point
        // (20, 10), which lands on the position.
        Vec2 anchor;
        Size size;
        float scale;
        float rotation;
        Vec2 local;
        Vec2 world;
    };
    // In the scaled case the point (40, 20) is (20, 10) from the anchor. Scale 2 makes that (40,
    // 20), and adding the position (100, 100) gives (140, 120).
    const std::vector<Case> cases = {
        {"plain offset", {10, 20}, {0, 0}, {100, 50}, 1, 0, {1, 2}, {11, 22}},
        {"anchor centre", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 0, {20, 10}, {100, 100}},
        {"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 0, {40, 20}, {140, 120}},
        // Clockwise positive: +x turns to −y.
        {"rotation clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 90, {1, 0}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        // The inverse must lead from the expected world point back to the local one, so an error
        // in either direction shows.
        Vec2 back = node->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }
}

TEST_F(NodeTest, NestedTransformsAndBoundingBox) {
    Node* holder = Node::create();
    holder->setPosition(100, 0);
    holder->setScale(0.5f);
    Node* child = Node::create();
    child->setPosition(40, 40);
    child->setContentSize(Size(20, 10));
    holder->addChild(child);
    scene->addChild(holder);
    Vec2 world = child->convertToWorldSpace(Vec2(0, 0));
    // The holder's scale applies to the child's position before its own offset: 100 + 40 * 0.5 =
    // 120 and 0 + 40 * 0.5 = 20.
    EXPECT_FLOAT_EQ(world.x, 120);
    EXPECT_FLOAT_EQ(world.y, 20);
    // The box is in the parent's space, so the holder's scale and offset do not appear in it.
    EXPECT_EQ(child->boundingBox(), Rect(40, 40, 20, 10));
    child->setPosition(0, 0);
    EXPECT_EQ(child->boundingBox(), Rect(0, 0, 20, 10));  // follows moves
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setRotation(90);
    Rect turned = child->boundingBox();
    // A quarter turn about the centre swaps the sides of the 20 by 10 box. Centred on (0, 0), the
    // 10 by 20 result starts at (-5, -10).
    EXPECT_NEAR(turned.getMinX(), -5, 1e-4);
    EXPECT_NEAR(turned.getMinY(), -10, 1e-4);
    EXPECT_NEAR(turned.width(), 10, 1e-4);
    EXPECT_NEAR(turned.height(), 20, 1e-4);
}

TEST_F(NodeTest, OpacityAndColourReachChildrenOnlyWhenCascading) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    parent->setColor(Color3B{255, 0, 0});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // Displayed opacity is the product over 255: 128 * 128 / 255 is about 64.25, which gives 64.
    // White times the parent's red gives red.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
}

class Hud : public Node {
public:
    static Hud* create() { return createObject<Hud>(); }
    void showButton(float) { ++shown; }
    int shown = 0;
};

TEST_F(NodeTest, ATimerOfAnotherClassIsRefusedInsteadOfRunningOnTheWrongObject) {
    Hud* hud = Hud::create();
    Node* control = Node::create();
    scene->addChild(hud);
    scene->addChild(control);

    // This compiles although control is not a Hud, so the mismatch has to be caught at run time.
    // Nothing is registered and the refusal is logged.
    control->scheduleOnce(&Hud::showButton, 0.1f);  // a slip: the HUD's method on the control layer
    EXPECT_FALSE(control->isScheduled(&Hud::showButton));
    EXPECT_TRUE(logged("another class"));

    hud->scheduleOnce(&Hud::showButton, 0.1f);
    stepFrames(10);
    EXPECT_EQ(hud->shown, 1);
}

}  // namespace
}  // namespace stage::testing
