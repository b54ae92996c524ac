#pragma once
// Easing: an action that runs another interval action (a move, a sequence, a
// spawn, ...) over the same duration with its progress reshaped by a curve.
// Every curve maps 0 to 0 and 1 to 1 exactly, so eased actions still end in
// their exact final state; back and bounce curves leave [0, 1] on the way.

#include "stage/core/Action.h"
#include "stage/core/EaseCurves.h"

namespace stage {

class ActionEase : public ActionInterval {
public:
    // Fails (create returns null) for a null action.
    bool init(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // For the engine's curves (the kinds below, exactly).
    bool buildRecords(ActionRecordBuilder& builder) const override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    virtual float ease(float t) const = 0;

private:
    ActionInterval* inner_ = nullptr;
    bool active_ = false;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easeSineIn(t); }
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easeSineOut(t); }
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easeBackIn(t); }
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easeBackOut(t); }
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easeBounceOut(t); }
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easeBounceIn(t); }
};

}  // namespace stage
