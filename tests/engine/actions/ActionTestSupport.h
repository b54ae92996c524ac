#pragma once
// Shared by the action tests: a running scene with one node on it, and a probe
// action that records how a composite drives it.

#include <vector>

#include "stage/actions/Actions.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {

// Records every start, update and stop it receives; counts its instances so a
// test can tell that nothing was cloned. Tests hold it in a RefPtr, as they read
// it after the runner let it go.
class ProbeAction : public ActionInterval {
public:
    static ProbeAction* create(float duration) { return createObject<ProbeAction>(duration); }
    ProbeAction() { ++instances; }
    ~ProbeAction() override { --instances; }
    bool init(float duration) { return initWithDuration(duration); }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override { updates.push_back(t); }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    static inline int instances = 0;
    int starts = 0;
    int stops = 0;
    std::vector<float> updates;
};

// Sets a flag when destroyed, to see when the last reference went.
class TrackedNode : public Node {
public:
    static TrackedNode* create(bool* destroyed) {
        TrackedNode* node = createObject<TrackedNode>();
        if (node) node->destroyed_ = destroyed;
        return node;
    }
    ~TrackedNode() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

class ActionTest : public HeadlessEngine {
protected:
    // Exactly representable, so elapsed times add up without rounding.
    static constexpr float kQuarter = 0.25f;

    void SetUp() override {
        HeadlessEngine::SetUp();
        scene_ = Scene::create();
        runScene(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }

    Scene* scene() const { return scene_; }
    Node* node() const { return node_; }

    // Runs the action and steps the frame of its first step, which advances it
    // by 0 s whatever the frame time.
    void start(Action* action) {
        node_->runAction(action);
        stepFrames(1, kQuarter);
    }

private:
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

}  // namespace stage::testing
