#pragma once
// Shared by the action tests: a running scene with one node on it; the recorder
// action (support/ActionRecorder.h) records how a composite drives it.

#include <vector>

#include "stage/actions/Actions.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/ActionRecorder.h"
#include "support/HeadlessEngine.h"

namespace stage::testing {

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
