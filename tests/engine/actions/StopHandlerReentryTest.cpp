// Stop handlers that stop other actions while the runner is itself removing
// actions (a node's cleanup, stop all, stop by tag). Run under AddressSanitizer
// in CI: a removal loop reading a list that a nested removal compacted fails there.
#include <gtest/gtest.h>

#include <functional>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

// Runs a hook from its stop, the way a game action restores or stops something else.
class HookedAction : public ActionInterval {
public:
    static HookedAction* create(float duration, std::function<void()> onStop) {
        HookedAction* action = createObject<HookedAction>(duration);
        if (action) action->onStop_ = std::move(onStop);
        return action;
    }
    bool init(float duration) { return initWithDuration(duration); }
    void stop() override {
        ActionInterval::stop();
        if (auto hook = std::exchange(onStop_, nullptr)) hook();
    }

private:
    std::function<void()> onStop_;
};

class StopHandlerReentryTest : public ActionTest {};

TEST_F(StopHandlerReentryTest, AStopHandlerStoppingAnotherNodesActionDuringRemoval) {
    struct Case {
        const char* name;
        std::function<void(Node*)> removeAll;
    };
    const Case cases[] = {
        {"stop all", [](Node* n) { n->stopAllActions(); }},
        {"stop all by tag", [](Node* n) { n->stopAllActionsByTag(3); }},
        {"stop by tag", [](Node* n) { n->stopActionByTag(3); }},
        {"removal with cleanup", [](Node* n) { n->removeFromParent(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> first(Node::create());
        RefPtr<Node> other(Node::create());
        scene()->addChild(first.get());
        scene()->addChild(other.get());
        RefPtr<RecorderAction> elsewhere(RecorderAction::create(5));
        other->runAction(elsewhere.get());
        first->runAction(HookedAction::create(5, [&] { other->stopAction(elsewhere.get()); }))->setTag(3);
        stepFrames(1, kQuarter);

        c.removeAll(first.get());
        EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(elsewhere->stops, 1);
        stepFrames(2, kQuarter);
        other->removeFromParent();
        if (first->getParent() != nullptr) first->removeFromParent();
    }
}

TEST_F(StopHandlerReentryTest, StopAllReachesEveryActionWhenAHandlerStopsALaterOne) {
    RefPtr<RecorderAction> middle(RecorderAction::create(5));
    RefPtr<RecorderAction> last(RecorderAction::create(5));
    node()->runAction(HookedAction::create(5, [&] { node()->stopAction(last.get()); }));
    node()->runAction(middle.get());
    node()->runAction(last.get());
    stepFrames(1, kQuarter);

    node()->stopAllActions();
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(middle->stops, 1);
    EXPECT_EQ(last->stops, 1);
    const auto updates = middle->progress.size();
    stepFrames(2, kQuarter);
    EXPECT_EQ(middle->progress.size(), updates);
}

}  // namespace
}  // namespace stage::testing
