#pragma once
// Runs every action of every node: phase (1) of a frame. Actions of a paused
// target hold still; finished actions leave the runner at once; an action
// stopped during the pass never steps again, even later in the same pass.
//
// The targets' entries lie in one array by value, in the order the targets got
// their first action; an entry holds its target's first action itself. A tree
// made only of the engine's standard kinds runs as records (see ActionRecord) in
// a pool that keeps the trees of all targets together, in the same order: the
// pass steps them without virtual calls on the actions, the common step of a
// lone tree inside the pass's own loop. The node's setters stay virtual, and a
// game's override may run actions or let the node go, so the target is retained
// around each step of its records as around its objects' steps. Every other
// action (callbacks, custom and game actions) runs as an object, as does
// everything while records are switched off.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stage/core/ActionRecord.h"
#include "stage/core/ActionRecordBuilder.h"

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Phase (1) of a frame.
    void update(float gameDt);
    // Drops the target's actions without calling their stop (a node being
    // destroyed) and forgets its pause state.
    void removeTarget(const Node* target);
    void clear();

    // Off: actions run from now on step as objects (for tests that compare the
    // two paths). Runs already in progress keep their path.
    void setRecordsEnabled(bool enabled) { recordsEnabled_ = enabled; }
    // Records of running trees (for tests and diagnostics).
    std::size_t liveRecordCount() const;

private:
    struct Slot;
    class SlotList;
    struct Entry;
    struct Walk;
    class RecordPool;

    Entry* findEntry(const Node* target);
    const Entry* findEntry(const Node* target) const;
    std::size_t entryFor(Node* target);
    void stepEntry(std::size_t index, float gameDt);
    void stepSlots(std::size_t index, float gameDt);
    // One step of a slot's action; false when the entry must not step further.
    void stepObject(std::size_t entryIndex, std::size_t slotIndex, float dt);
    void stepRecords(std::size_t entryIndex, std::size_t slotIndex, float dt);
    // Takes the slot's action out and stops it (deferred when it is the one stepping).
    void retire(std::size_t entryIndex, std::size_t slotIndex, bool callStop);
    void retireRecords(Entry& entry, Slot& slot, Action* action, bool callStop);
    // The end of a run as records: the action object learns its time and lets its target go.
    void endRecordRun(Action* action, const ActionRecord* root);
    // Notes that the entry has an empty slot for the next prune.
    void markEmptied(std::size_t entryIndex);
    // After a step in which the stepping action was retired: its deferred stop and release.
    void finishRetiredStep(Action* action);
    void endRecordStep(std::size_t entryIndex, std::size_t slotIndex, ActionRecord* root, Node* target);
    void finishRetiredRecords(ActionRecord* root, Node* target);
    void prune();
    void tidy();
    void compactRecords();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, std::size_t> index_;
    // Apart from the entries so that a pause outlives a target's last action.
    std::unordered_set<const Node*> pausedTargets_;
    std::unique_ptr<RecordPool> records_;
    ActionRecordBuilder builder_;
    std::vector<ActionRecord> built_;
    bool recordsEnabled_ = true;
    // The action whose step is on the stack. Retiring it hands the slot's
    // reference to the pass, which releases it once the step returns: the
    // action lives through its step without a retain around every step.
    Action* stepping_ = nullptr;
    // The records being stepped, and their action once a setter that the node
    // overrides stopped them meanwhile: they then touch nothing more in that step.
    ActionRecord* steppingRecords_ = nullptr;
    Action* retiredRecordsAction_ = nullptr;
    bool steppingRetired_ = false;
    // Whether the stop of the action retired in its own step is due. It and
    // `retiredRecordsAction_` are cleared between steps: whoever reads them
    // after a step clears them.
    bool stopAfterStep_ = false;
    std::uint64_t pass_ = 0;
    int iterating_ = 0;                 // walks in progress (see `Walk`)
    bool needsPrune_ = false;           // a slot was emptied since the last prune
    std::vector<std::size_t> emptied_;  // the entries of those slots
    std::size_t emptyEntries_ = 0;      // entries left without slots, not yet erased
};

}  // namespace stage
