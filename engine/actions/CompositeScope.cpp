#include "engine/actions/CompositeScope.h"

#include "engine/actions/Action.h"

namespace stage {

namespace {

// Actions run on the game thread only.
const Action* outermost = nullptr;
int depth = 0;

}  // namespace

CompositeScope::CompositeScope(const Action* composite) {
    if (depth++ == 0) outermost = composite;
}

CompositeScope::~CompositeScope() {
    if (--depth == 0) outermost = nullptr;
}

bool CompositeScope::outermostStopRequested() {
    return outermost != nullptr && outermost->isStopRequested();
}

}  // namespace stage
