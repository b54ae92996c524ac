#pragma once
// Small scene-graph probes shared by the core tests: a node that records its
// lifecycle and timer calls and an instant action that runs a function; the
// recorder action (support/ActionRecorder.h) records the progress it is given.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "stage/core/Action.h"
#include "stage/core/Layer.h"
#include "stage/core/Node.h"
#include "support/ActionRecorder.h"

namespace stage::testing {

using EventLog = std::vector<std::string>;

// Records "name.event" lines; optional hooks run inside the handlers.
template <class Base>
class ProbeOf : public Base {
public:
    static ProbeOf* make(std::string name, EventLog* log) {
        auto* probe = createObject<ProbeOf>();
        probe->name_ = std::move(name);
        probe->log_ = log;
        return probe;
    }

    void onEnter() override {
        record("enter");
        Base::onEnter();
        if (afterEnter) afterEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("etdf");
        Base::onEnterTransitionDidFinish();
        if (afterTransition) afterTransition();
    }
    void onExit() override {
        record("exit");
        Base::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Base::cleanup();
    }
    void update(float dt) override {
        record("update");
        lastDt = dt;
        if (onUpdate) onUpdate(dt);
    }
    void tick(float dt) {
        record("tick");
        lastDt = dt;
        ++ticks;
        if (onTick) onTick(dt);
    }
    void tock(float dt) {
        record("tock");
        lastDt = dt;
        ++tocks;
        if (onTock) onTock(dt);
    }
    ~ProbeOf() override {
        if (destroyed) *destroyed = true;
    }

    std::function<void()> afterEnter;
    std::function<void()> afterTransition;
    std::function<void(float)> onUpdate;
    std::function<void(float)> onTick;
    std::function<void(float)> onTock;
    bool* destroyed = nullptr;
    int ticks = 0;
    int tocks = 0;
    float lastDt = -1;
    // Written after a self-removal to prove the node is still alive.
    int scratch = 0;

private:
    void record(const char* event) {
        if (log_) log_->push_back(name_ + "." + event);
    }
    std::string name_;
    EventLog* log_ = nullptr;
};

using Probe = ProbeOf<Node>;
using LayerProbe = ProbeOf<Layer>;

// An instant action that runs a function with its target.
class CallAction : public ActionInstant {
public:
    static CallAction* make(std::function<void(Node*)> fn) {
        auto* action = createObject<CallAction>();
        action->fn_ = std::move(fn);
        return action;
    }
    bool init() { return true; }
    void update(float /*t*/) override {
        if (fn_) fn_(target_);
    }
    void stop() override {
        ++stops;
        ActionInstant::stop();
    }
    int stops = 0;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace stage::testing
