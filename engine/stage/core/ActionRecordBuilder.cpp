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
    record.shape = RecordShape::Leaf;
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
    ActionRecord& record = (*out_)[index];
    record.size = static_cast<std::uint32_t>(out_->size() - index);
    // The steps are all leaves exactly when each takes one record.
    if (record.kind == ActionKind::Sequence && record.size == record.sequence.count + 1)
        record.shape = RecordShape::LeafSequence;
}

void ActionRecordBuilder::placeStep(std::size_t index, float start, float length, float due, bool last) {
    ActionRecord& record = (*out_)[index];
    record.stepStart = start;
    record.stepLength = length;
    record.stepDue = due;
    record.lastStep = last;
}

}  // namespace stage
