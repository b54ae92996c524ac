#pragma once
// Marks, for the length of a call, that a composite action is driving its inner
// actions. The runner defers the stop of the action it is stepping until that
// step returns, so a composite nested below it cannot learn from its own state
// that a callback stopped the outermost one; it asks here instead and then lets
// nothing more fire in that step.

namespace stage {

class Action;

class CompositeScope {
public:
    explicit CompositeScope(const Action* composite);
    ~CompositeScope();
    CompositeScope(const CompositeScope&) = delete;
    CompositeScope& operator=(const CompositeScope&) = delete;

    // True when the outermost composite of the calls in progress was asked to stop.
    static bool outermostStopRequested();
};

}  // namespace stage
