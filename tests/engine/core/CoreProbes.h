#pragma once
// Small scene-graph probes shared by the core tests: a node that records its
// lifecycle and timer calls, an instant action that runs a function, and an
// interval action that records the progress it is given.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "stage/core/Action.h"
#include "stage/core/Layer.h"
#include "stage/core/Node.h"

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

// Records every progress value it receives and whether it was stopped.
class RecorderAction : public ActionInterval {
public:
    static RecorderAction* make(float duration, std::function<void(float)> onUpdate = nullptr) {
        auto* action = createObject<RecorderAction>(duration);
        action->onUpdate_ = std::move(onUpdate);
        return action;
    }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override {
        progress.push_back(t);
        if (onUpdate_) onUpdate_(t);
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    ~RecorderAction() override {
        if (destroyed) *destroyed = true;
    }
    std::vector<float> progress;
    int stops = 0;
    bool* destroyed = nullptr;

private:
    std::function<void(float)> onUpdate_;
};

}  // namespace stage::testing
