#pragma once
// Steps a tree of action records (see ActionRecord) on its target: the same
// starts, updates and stops, in the same order and with the same arithmetic, as
// the action objects of those kinds. Records do not move while a tree steps, so
// a setter that a game node overrides may run actions of its own; when it stops
// the tree being stepped, `interrupted` turns true and the tree touches nothing
// more in that step, as a composite does when its callback stops it.

#include "stage/core/ActionRecord.h"

namespace stage {

class RecordStepper {
public:
    RecordStepper(Node& target, const bool& interrupted) : target_(target), interrupted_(interrupted) {}

    // At the start of a run (startWithTarget of the root).
    void start(ActionRecord* record);
    // One step of the root by `dt` game seconds; true once it is done.
    bool stepRoot(ActionRecord* root, float dt);
    void stop(ActionRecord* record);

private:
    enum class ChildState { Running, Ended, Interrupted };

    void update(ActionRecord* record, float t);
    void descend(ActionRecord* record, float t);
    ChildState drive(ActionRecord* child, bool& started, bool running, float progress);
    ActionRecord* runningStep(ActionRecord* sequence, float t);
    static float stepProgress(const ActionRecord* sequence, const ActionRecord* step, float t);
    void advanceSequence(ActionRecord* sequence, float t);
    void updateSpawn(ActionRecord* spawn, float t);
    void updateRepeat(ActionRecord* repeat, float t);
    void stepForever(ActionRecord* repeat, float dt);
    void runTurns(ActionRecord* repeat);

    Node& target_;
    const bool& interrupted_;
};

}  // namespace stage
