#include "stage/core/ActionRecordBuilder.h"

#include <algorithm>

#include "stage/core/Action.h"

namespace stage {

bool ActionRecordBuilder::build(const Action& root, std::vector<ActionRecord>& out) {
    out.clear();
    out_ = &out;
    seen_.clear();
    const bool built = child(&root);
    out_ = nullptr;
    if (!built) out.clear();
    return built;
}

// Composites drive one object through every place it appears; as records the
// places would be independent, so such a tree keeps its objects.
bool ActionRecordBuilder::firstVisit(const Action& action) {
    if (std::find(seen_.begin(), seen_.end(), &action) != seen_.end()) return false;
    seen_.push_back(&action);
    return true;
}

bool ActionRecordBuilder::leaf(float duration, const LeafState& state) {
    ActionRecord record;
    record.kind = state.kind;
    record.duration = duration;
    record.leaf = state;
    out_->push_back(record);
    return true;
}

std::size_t ActionRecordBuilder::open(ActionRecord record) {
    out_->push_back(record);
    return out_->size() - 1;
}

bool ActionRecordBuilder::child(const Action* action) {
    return action != nullptr && firstVisit(*action) && action->buildRecords(*this);
}

void ActionRecordBuilder::close(std::size_t index) {
    (*out_)[index].size = static_cast<std::uint32_t>(out_->size() - index);
}

void ActionRecordBuilder::placeStep(std::size_t index, float start, float length, float boundary) {
    ActionRecord& record = (*out_)[index];
    record.stepStart = start;
    record.stepLength = length;
    record.stepBoundary = boundary;
}

}  // namespace stage
