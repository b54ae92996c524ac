// A node, its parent or the whole scene removed with cleanup from inside that
// node's own action callback, timer or update, carrying on afterwards. Run under
// the sanitizers, these show that nothing is used after it is freed and that
// nothing cleaned up earlier in a frame still steps or fires.

#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "stage/core/Director.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

// What a callback does to the tree before it carries on with its own fields.
enum class Removal { Self, Parent, WholeScene };

class SelfRemovalTest : public HeadlessEngine, public ::testing::WithParamInterface<Removal> {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
        parent = Probe::make("parent", &log);
        self = Probe::make("self", &log);
        parent->addChild(self);
        scene->addChild(parent);
        self->destroyed = &selfDestroyed;
        parent->destroyed = &parentDestroyed;
        self->onTock = [this](float) { ++tocks; };
    }

    void removeAndCarryOn() {
        switch (GetParam()) {
            case Removal::Self:
                self->removeFromParent(true);
                break;
            case Removal::Parent:
                parent->removeFromParent(true);
                break;
            case Removal::WholeScene:
                // The scene manager's way: children first, then the swap at the next frame.
                scene->removeAllChildren(true);
                director().replaceScene(Scene::create());
                break;
        }
        ++calls;
        self->scratch = 42;  // the node is still alive inside its own callback
        parent->scratch = 42;
        EXPECT_FALSE(selfDestroyed);
    }

    Scene* scene = nullptr;
    Probe* parent = nullptr;
    Probe* self = nullptr;
    bool selfDestroyed = false;
    bool parentDestroyed = false;
    int calls = 0;
    int tocks = 0;
    EventLog log;
};

TEST_P(SelfRemovalTest, FromItsOwnActionCallback) {
    int laterSteps = 0;
    self->runAction(CallAction::make([this](Node*) { removeAndCarryOn(); }));
    // Later in the same pass and in the same frame's timers: neither may run.
    self->runAction(RecorderAction::create(1.0f, [&](float) { ++laterSteps; }));
    self->schedule(&Probe::tock);
    stepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(tocks, 0);
    EXPECT_TRUE(selfDestroyed);
    EXPECT_TRUE(parentDestroyed || GetParam() == Removal::Self);
}

TEST_P(SelfRemovalTest, FromItsOwnTimer) {
    self->schedule(&Probe::tick);
    self->schedule(&Probe::tock);  // later in the same frame: must not fire
    self->onTick = [this](float) { removeAndCarryOn(); };
    stepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tocks, 0);
    EXPECT_TRUE(selfDestroyed);
}

TEST_P(SelfRemovalTest, FromItsOwnUpdate) {
    self->scheduleUpdate();
    self->schedule(&Probe::tock);  // timers come after updates: cleaned up by then
    self->onUpdate = [this](float) { removeAndCarryOn(); };
    stepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tocks, 0);
    EXPECT_TRUE(selfDestroyed);
}

INSTANTIATE_TEST_SUITE_P(Removals, SelfRemovalTest,
                         ::testing::Values(Removal::Self, Removal::Parent, Removal::WholeScene),
                         [](const ::testing::TestParamInfo<Removal>& info) {
                             switch (info.param) {
                                 case Removal::Self:
                                     return "Self";
                                 case Removal::Parent:
                                     return "Parent";
                                 case Removal::WholeScene:
                                     return "WholeScene";
                             }
                             return "Unknown";
                         });

class CrossRemovalTest : public HeadlessEngine {
protected:
    EventLog log;
};

TEST_F(CrossRemovalTest, ANodeCleanedUpByAnotherEarlierInTheFrameNeitherStepsNorFires) {
    Scene* scene = Scene::create();
    runScene(scene);
    Probe* killer = Probe::make("killer", &log);
    Probe* victim = Probe::make("victim", &log);
    scene->addChild(killer);
    scene->addChild(victim);
    bool victimDestroyed = false;
    victim->destroyed = &victimDestroyed;
    int victimSteps = 0;
    int victimTimers = 0;
    killer->runAction(CallAction::make([&](Node*) { victim->removeFromParent(true); }));
    victim->runAction(RecorderAction::create(1.0f, [&](float) { ++victimSteps; }));
    victim->scheduleUpdate();
    victim->schedule(&Probe::tick);
    victim->onUpdate = [&](float) { ++victimTimers; };
    victim->onTick = [&](float) { ++victimTimers; };
    stepFrames(2);
    EXPECT_EQ(victimSteps, 0);
    EXPECT_EQ(victimTimers, 0);
    EXPECT_TRUE(victimDestroyed);
}

TEST_F(CrossRemovalTest, RemovingTheParentInsideTheFinishHandlerOfAnAdd) {
    Scene* scene = Scene::create();
    runScene(scene);
    Probe* parent = Probe::make("parent", &log);
    scene->addChild(parent);
    bool parentDestroyed = false;
    parent->destroyed = &parentDestroyed;
    Probe* child = Probe::make("child", &log);
    child->afterTransition = [&] { parent->removeFromParent(true); };
    parent->addChild(child);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_FALSE(parentDestroyed);
    stepFrames(1);
    EXPECT_TRUE(parentDestroyed);
}

TEST_F(CrossRemovalTest, ASceneSwitchFromAnActionCallbackTearsTheOldSceneDownAtTheNextFrame) {
    Scene* old = Scene::create();
    runScene(old);
    Probe* node = Probe::make("node", &log);
    old->addChild(node);
    bool nodeDestroyed = false;
    node->destroyed = &nodeDestroyed;
    Scene* next = Scene::create();
    node->runAction(CallAction::make([&](Node* target) {
        Director::get().replaceScene(next);
        target->setPosition(1, 1);  // the old scene and the node are untouched until the swap
    }));
    log.clear();
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), old);
    EXPECT_TRUE(log.empty());
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(log, (EventLog{"node.exit", "node.cleanup"}));
    EXPECT_TRUE(nodeDestroyed);
}

}  // namespace
}  // namespace stage::testing
