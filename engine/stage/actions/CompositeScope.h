#pragma once
// Marks, for the length of a call, that a composite action is driving its inner
// actions. The runner defers the stop of the action it is stepping until that
// step returns, so a composite nested below it cannot learn from its own state
// that a callback stopped the outermost one; it asks here instead and then lets
// nothing more fire in that step.

#include "stage/core/Action.h"

namespace stage {

class CompositeScope {
public:
    // Inline and without a stack: every composite opens one at every step.
    explicit CompositeScope(const Action* composite) {
        if (depth_++ == 0) outermost_ = composite;
    }
    ~CompositeScope() {
        if (--depth_ == 0) outermost_ = nullptr;
    }
    CompositeScope(const CompositeScope&) = delete;
    CompositeScope& operator=(const CompositeScope&) = delete;

    // True when the outermost composite of the calls in progress was asked to stop.
    static bool outermostStopRequested() { return outermost_ != nullptr && outermost_->isStopRequested(); }

private:
    // Actions run on the game thread only.
    static inline const Action* outermost_ = nullptr;
    static inline int depth_ = 0;
};

}  // namespace stage
