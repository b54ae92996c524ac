#pragma once
// Actions that move a progress timer's percentage over time. `ProgressTo` starts
// from whatever the timer shows when it starts; `ProgressFromTo` from a given value.

#include "stage/core/Action.h"

namespace stage {

class ProgressTimer;

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo() = default;
    bool init(float duration, float fromPercentage, float toPercentage);

    // A target that is not a progress timer is logged and left alone.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    void startWithTarget(Node* target) override;
    Action* clone() const override;
    Action* reverse() const override { return nullptr; }
};

}  // namespace stage
