/*
 * Passes a leaf's start and update to the shared leaf functions, which work on `state_`, and
 * offers that state to the builder as a record.
 */
#include "stage/actions/LeafAction.h"

#include "stage/core/ActionRecordBuilder.h"

namespace stage {

LeafAction::LeafAction(ActionKind kind, const std::type_info& type) : type_(&type) {
    state_.kind = kind;
}

void LeafAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) startLeaf(state_, *target);
}

void LeafAction::update(float t) {
    if (target_ == nullptr) return;
    updateLeaf(state_, *target_, t);
}

bool LeafAction::buildRecords(ActionRecordBuilder& builder) const {
    // A subclass keeps its parent's `type_` unless it calls `setStandardType`, so it gets false
    // here.
    if (typeid(*this) != *type_) return false;
    return builder.leaf(duration_, state_);
}

}  // namespace stage
