#pragma once
// Runs every action of every node: phase (1) of a frame. Actions of a paused
// target hold still; finished actions leave the runner at once; an action
// stopped during the pass never steps again, even later in the same pass.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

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

private:
    struct Slot;
    struct Entry;
    struct Walk;
    Entry* findEntry(const Node* target) const;
    Entry& entryFor(Node* target);
    void stepEntry(Entry& entry, float gameDt);
    // Takes the slot's action out and stops it (deferred when it is the one stepping).
    void retire(Entry& entry, Slot& slot, bool callStop);
    // Notes that the entry has an empty slot for the next prune.
    void markEmptied(Entry& entry);
    // After a step in which the stepping action was retired: its deferred stop and release.
    void finishRetiredStep(Action* action);
    void prune();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    // Apart from the entries so that a pause outlives a target's last action.
    std::unordered_set<const Node*> pausedTargets_;
    // The action whose step is on the stack. Retiring it hands the slot's
    // reference to the pass, which releases it once the step returns: the
    // action lives through its step without a retain around every step.
    Action* stepping_ = nullptr;
    bool steppingRetired_ = false;
    bool stopAfterStep_ = false;
    std::uint64_t pass_ = 0;
    int iterating_ = 0;             // walks in progress (see `Walk`)
    bool needsPrune_ = false;       // a slot was emptied since the last prune
    std::vector<Entry*> emptied_;   // the entries of those slots
    std::size_t emptyEntries_ = 0;  // entries left without slots, not yet erased
};

}  // namespace stage
