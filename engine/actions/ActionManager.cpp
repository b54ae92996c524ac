/*
 * Steps the actions of each node once per pass, with one heap-allocated entry per node in a list
 * for stepping and an index for lookup. Removal only empties an action's slot, and the pruning
 * step erases empty slots and entries once no pass is running, so callbacks made during a step can
 * add or remove actions while the index loops go on. Actions are reference counted: a slot holds
 * one reference from adding until it is retired or finishes. Paused nodes are kept in a set of
 * their own, apart from the entries.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace stage {

struct ActionManager::Slot {
    Action* action = nullptr;  // retained; null once retired
    bool fresh = true;         // its first step advances it by 0 s
    // Value of pass_ when the slot was filled; stepEntry skips the slot during that same pass.
    std::uint64_t addedPass = 0;
};

struct ActionManager::Entry {
    Node* target = nullptr;
    bool paused = false;
    std::vector<Slot> slots;

    // Retired slots stay in the vector until the next prune, so its size can exceed the number of
    // running actions.
    std::size_t liveCount() const {
        return static_cast<std::size_t>(
            std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.action != nullptr; }));
    }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    clear();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// The paused state comes from pausedTargets_ because prune drops a node's entry with its last
// action, while a pause must outlast that. Entries sit behind unique_ptr, so the raw pointer in
// index_ stays valid when entries_ grows.
ActionManager::Entry& ActionManager::entryFor(Node* target) {
    if (Entry* existing = findEntry(target)) return *existing;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->paused = pausedTargets_.count(target) > 0;
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    index_[target] = raw;
    return *raw;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        STAGE_LOG_WARN("ActionManager", "addAction without %s ignored", action ? "a target" : "an action");
        return;
    }
    Entry& entry = entryFor(target);
    for (const Slot& slot : entry.slots) {
        if (slot.action == action) {
            STAGE_LOG_WARN("ActionManager", "action is already running on this node");
            return;
        }
    }
    // Pauses the whole node, including actions already running on it. Passing false does not
    // resume a node paused earlier.
    if (paused) pauseTarget(target);
    action->retain();
    // The slot is filled before startWithTarget runs, so code called from there already finds the
    // action on the node.
    entry.slots.push_back(Slot{action, true, pass_});
    action->startWithTarget(target);
}

void ActionManager::retire(Slot& slot, bool callStop) {
    // Emptying the slot first means a stop callback can't find this action and retire it twice.
    // The slot is not touched again below, since such a callback may add actions and move the
    // vector's storage.
    Action* action = std::exchange(slot.action, nullptr);
    if (action == nullptr) return;
    needsPrune_ = true;
    action->stopRequested_ = true;
    if (action == stepping_) {
        // Its step is still on the stack: stop it once the step returns.
        stopAfterStep_ = stopAfterStep_ || callStop;
        action->release();  // the pass holds its own reference while stepping
        return;
    }
    // Without callStop the action only loses its target; removeTarget and clear use this to drop
    // actions without running stop().
    if (callStop)
        action->stop();
    else
        action->target_ = nullptr;
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    // Look in the entry of the node it was started on first, then everywhere.
    if (Entry* entry = findEntry(action->getOriginalTarget())) {
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action != action) continue;
            retire(entry->slots[i], true);
            if (iterating_ == 0) prune();
            return;
        }
    }
    // Returning right after the retire matters here: prune may erase from entries_, which would
    // invalidate this loop's iterators.
    for (auto& entry : entries_) {
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action != action) continue;
            retire(entry->slots[i], true);
            if (iterating_ == 0) prune();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    // Takes the first match in the order the actions were added; later ones with the same tag keep
    // running.
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action == nullptr || action->getTag() != tag) continue;
        retire(entry->slots[i], true);
        break;
    }
    if (iterating_ == 0) prune();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    // Index loop: a stop handler may run new actions on the node.
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action != nullptr && action->getTag() == tag) retire(entry->slots[i], true);
    }
    if (iterating_ == 0) prune();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    // The size is read again on each turn, so actions that a stop handler adds to this entry are
    // retired too. The node's paused state is left as it is.
    for (std::size_t i = 0; i < entry->slots.size(); ++i)
        retire(entry->slots[i], true);
    if (iterating_ == 0) prune();
}

void ActionManager::removeTarget(const Node* target) {
    pausedTargets_.erase(target);
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Entry* entry = it->second;
    // With the index cleared first, a lookup by this pointer no longer reaches the old entry,
    // which may linger until the pass ends.
    index_.erase(it);
    for (std::size_t i = 0; i < entry->slots.size(); ++i)
        retire(entry->slots[i], false);
    // Tells a stepEntry still looping over this entry to leave it.
    entry->target = nullptr;
    if (iterating_ == 0) prune();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return nullptr;
    for (const Slot& slot : entry->slots)
        if (slot.action != nullptr && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry == nullptr ? 0 : entry->liveCount();
}

void ActionManager::pauseTarget(Node* target) {
    if (target == nullptr) return;
    pausedTargets_.insert(target);
    if (Entry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (pausedTargets_.erase(target) == 0) return;
    if (Entry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.count(target) > 0;
}

void ActionManager::update(float gameDt) {
    ++pass_;
    // A depth count rather than a flag, so that only the outermost pass prunes.
    ++iterating_;
    // Index loops throughout: callbacks add entries and actions (they wait for the next pass).
    for (std::size_t i = 0; i < entries_.size(); ++i)
        stepEntry(*entries_[i], gameDt);
    --iterating_;
    if (iterating_ == 0) prune();
}

void ActionManager::stepEntry(Entry& entry, float gameDt) {
    for (std::size_t j = 0; j < entry.slots.size(); ++j) {
        // Checked before each slot, because the previous action's step may have paused or removed
        // the node.
        if (entry.paused || entry.target == nullptr) return;
        Slot& slot = entry.slots[j];
        // An action added during pass 7 stores 7 and is skipped there; pass 8 steps it by 0 s and
        // pass 9 by the full gameDt.
        if (slot.action == nullptr || slot.addedPass == pass_) continue;

        // Both stay alive through the step even if a callback removes the node or the scene.
        RefPtr<Action> action(slot.action);
        RefPtr<Node> target(entry.target);
        float dt = slot.fresh ? 0.0f : gameDt;
        slot.fresh = false;
        stepping_ = action.get();
        stopAfterStep_ = false;
        action->step(dt);
        stepping_ = nullptr;

        if (action->isStopRequested()) {
            // Retired by its own callback; the slot was already emptied.
            if (stopAfterStep_) action->stop();
            continue;
        }
        if (!action->isDone()) continue;
        // Finished actions leave at once, before anything else asks for them by tag.
        Slot& finished = entry.slots[j];  // the list may have grown during the step
        // Emptied before stop() runs, so a callback made from there no longer finds the finished
        // action on the node.
        finished.action = nullptr;
        needsPrune_ = true;
        action->stop();
        action->release();  // the slot's reference; the local one still holds it
    }
}

void ActionManager::prune() {
    if (!needsPrune_) return;
    needsPrune_ = false;
    for (auto& entry : entries_)
        std::erase_if(entry->slots, [](const Slot& s) { return s.action == nullptr; });
    std::erase_if(entries_, [this](const auto& entry) {
        if (!entry->slots.empty()) return false;
        auto it = index_.find(entry->target);
        // A cleared index may already map the same node to a newer entry, so the mapping goes only
        // if it still points at the entry being erased.
        if (it != index_.end() && it->second == entry.get()) index_.erase(it);
        return true;
    });
}

void ActionManager::clear() {
    for (auto& entry : entries_)
        for (std::size_t i = 0; i < entry->slots.size(); ++i)
            retire(entry->slots[i], false);
    index_.clear();
    pausedTargets_.clear();
    // During a pass the emptied entries stay in place for the loops still on the stack, and the
    // end of update prunes them.
    if (iterating_ == 0) prune();
}

}  // namespace stage
