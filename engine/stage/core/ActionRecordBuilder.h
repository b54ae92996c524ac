#pragma once
// Turns a tree of the engine's standard action kinds into records (preorder,
// see ActionRecord). Each kind appends itself through `Action::buildRecords`; a
// tree with anything else in it (a callback, a custom or game action, one
// object used twice) fails and runs as objects.

#include <cstddef>
#include <vector>

#include "stage/core/ActionRecord.h"

namespace stage {

class Action;

class ActionRecordBuilder {
public:
    // The records of `root` into `out`; false when the tree must run as objects.
    bool build(const Action& root, std::vector<ActionRecord>& out);

    // A leaf kind with its duration and parameters.
    bool leaf(float duration, const LeafState& state);
    // A composite: its record now, its children through `child`, then `close`.
    std::size_t open(ActionRecord record);
    bool child(const Action* action);
    void close(std::size_t index);
    // The place of a sequence's child among its steps: its start, its length,
    // and the dueTime of its end.
    void placeStep(std::size_t index, float start, float length, float due, bool last);
    std::size_t size() const { return out_->size(); }

private:
    bool firstVisit(const Action& action);

    std::vector<ActionRecord>* out_ = nullptr;
    std::vector<const Action*> seen_;
};

}  // namespace stage
