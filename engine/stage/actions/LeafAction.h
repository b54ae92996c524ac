#pragma once
// The base of the engine's leaf kinds (moves, transforms, visuals): their
// parameters and start values live in a `LeafState`, which the runner's records
// share, so a leaf run as an object and one run as a record do the same
// arithmetic through the same functions.

#include <typeinfo>

#include "stage/core/Action.h"
#include "stage/core/ActionRecord.h"

namespace stage {

class LeafAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Only for the kind itself: a subclass may change what it does.
    bool buildRecords(ActionRecordBuilder& builder) const override;

protected:
    LeafAction(ActionKind kind, const std::type_info& type);
    // For a kind that only presets another (a fade in is a fade to full opacity).
    void setStandardType(const std::type_info& type) { type_ = &type; }

    LeafState state_;

private:
    const std::type_info* type_;
};

}  // namespace stage
