#pragma once
// Easing: an action that runs another interval action (a move, a sequence, a
// spawn, ...) over the same duration with its progress reshaped by a curve.
// Every curve maps 0 to 0 and 1 to 1 exactly, so eased actions still end in
// their exact final state; back and bounce curves leave [0, 1] on the way.

#include <typeinfo>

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
    // Only for the kinds below themselves: a subclass may change what it does.
    bool buildRecords(ActionRecordBuilder& builder) const override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionEase(EaseCurve curve, const std::type_info& type) : curve_(curve), type_(&type) {}

private:
    ActionInterval* inner_ = nullptr;
    bool active_ = false;
    EaseCurve curve_;
    const std::type_info* type_;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn() : ActionEase(EaseCurve::SineIn, typeid(EaseSineIn)) {}
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut() : ActionEase(EaseCurve::SineOut, typeid(EaseSineOut)) {}
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn() : ActionEase(EaseCurve::BackIn, typeid(EaseBackIn)) {}
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut() : ActionEase(EaseCurve::BackOut, typeid(EaseBackOut)) {}
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut() : ActionEase(EaseCurve::BounceOut, typeid(EaseBounceOut)) {}
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn() : ActionEase(EaseCurve::BounceIn, typeid(EaseBounceIn)) {}
};

}  // namespace stage
