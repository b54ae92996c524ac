#pragma once
// An interval action that records how the runner and the composites drive it:
// every progress value it is given, its starts and stops, its destruction, and
// how many exist (so a test can tell that nothing was cloned). Tests that read it
// after the runner let it go hold it in a RefPtr.

#include <functional>
#include <utility>
#include <vector>

#include "stage/core/Action.h"
#include "stage/core/Node.h"

namespace stage::testing {

class RecorderAction : public ActionInterval {
public:
    // `onUpdate` runs inside each update, after the value is recorded.
    static RecorderAction* create(float duration, std::function<void(float)> onUpdate = nullptr) {
        auto* action = createObject<RecorderAction>(duration);
        if (action != nullptr) action->onUpdate_ = std::move(onUpdate);
        return action;
    }
    RecorderAction() { ++instances; }
    ~RecorderAction() override {
        --instances;
        if (destroyed) *destroyed = true;
    }
    bool init(float duration) { return initWithDuration(duration); }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override {
        progress.push_back(t);
        if (onUpdate_) onUpdate_(t);
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    static inline int instances = 0;
    std::vector<float> progress;
    int starts = 0;
    int stops = 0;
    bool* destroyed = nullptr;

    // The older spellings the two runner test files (to be merged into one) still use.
    static RecorderAction* make(float duration, std::function<void(float)> onUpdate = nullptr) {
        return create(duration, std::move(onUpdate));
    }
    std::vector<float>& updates = progress;

private:
    std::function<void(float)> onUpdate_;
};

// The actions tests' older name of the recorder.
using ProbeAction = RecorderAction;

}  // namespace stage::testing
