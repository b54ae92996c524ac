#include "stage/core/ActionManager.h"

#include <algorithm>
#include <utility>

#include "stage/base/Log.h"
#include "stage/core/Action.h"
#include "stage/core/Node.h"

namespace stage {

struct ActionManager::Slot {
    Action* action = nullptr;  // retained; null once retired
    bool fresh = true;         // its first step advances it by 0 s
    std::uint64_t addedPass = 0;
};

struct ActionManager::Entry {
    Node* target = nullptr;  // null once the entry is left empty or its node is gone
    bool paused = false;
    bool emptied = false;  // listed in `emptied_`
    std::vector<Slot> slots;

    std::size_t liveCount() const {
        return static_cast<std::size_t>(
            std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.action != nullptr; }));
    }
};

// Marks a walk over the lists. A stop handler or a callback may remove actions
// while a removal loop or the pass still reads them: emptied slots and entries
// are only erased once the outermost walk ends.
struct ActionManager::Walk {
    explicit Walk(ActionManager& manager) : manager(manager) { ++manager.iterating_; }
    ~Walk() {
        if (--manager.iterating_ == 0) manager.prune();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ActionManager& manager;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    clear();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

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
    if (paused) pauseTarget(target);
    action->retain();
    entry.slots.push_back(Slot{action, true, pass_});
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry, Slot& slot, bool callStop) {
    Action* action = std::exchange(slot.action, nullptr);
    if (action == nullptr) return;
    markEmptied(entry);
    action->stopRequested_ = true;
    if (action == stepping_) {
        // Its step is still on the stack: stop and release it once the step returns.
        stopAfterStep_ = stopAfterStep_ || callStop;
        // Retired again after a callback ran it anew: the pass already holds one
        // reference, which keeps the action alive, so this one goes now.
        if (steppingRetired_) action->release();
        steppingRetired_ = true;
        return;
    }
    if (callStop)
        action->stop();
    else
        action->target_ = nullptr;
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    Walk walk(*this);
    // Look in the entry of the node it was started on first, then everywhere.
    if (Entry* entry = findEntry(action->getOriginalTarget())) {
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action != action) continue;
            retire(*entry, entry->slots[i], true);
            return;
        }
    }
    for (auto& entry : entries_) {
        for (std::size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action != action) continue;
            retire(*entry, entry->slots[i], true);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    Walk walk(*this);
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action == nullptr || action->getTag() != tag) continue;
        retire(*entry, entry->slots[i], true);
        break;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    Walk walk(*this);
    // Index loop: a stop handler may run new actions on the node.
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action != nullptr && action->getTag() == tag) retire(*entry, entry->slots[i], true);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    Walk walk(*this);
    for (std::size_t i = 0; i < entry->slots.size(); ++i)
        retire(*entry, entry->slots[i], true);
}

void ActionManager::removeTarget(const Node* target) {
    pausedTargets_.erase(target);
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Entry* entry = it->second;
    index_.erase(it);
    Walk walk(*this);
    for (std::size_t i = 0; i < entry->slots.size(); ++i)
        retire(*entry, entry->slots[i], false);
    entry->target = nullptr;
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
    Walk walk(*this);
    // Index loops throughout: callbacks add entries and actions (they wait for the next pass).
    for (std::size_t i = 0; i < entries_.size(); ++i)
        stepEntry(*entries_[i], gameDt);
}

void ActionManager::stepEntry(Entry& entry, float gameDt) {
    if (entry.paused || entry.target == nullptr) return;
    // The target stays alive through its steps even if a callback removes it, its
    // parent or the scene; the stepping action is kept alive by `retire`.
    RefPtr<Node> target(entry.target);
    for (std::size_t j = 0; j < entry.slots.size(); ++j) {
        if (entry.paused || entry.target == nullptr) return;
        Slot& slot = entry.slots[j];
        if (slot.action == nullptr || slot.addedPass == pass_) continue;

        Action* action = slot.action;
        float dt = slot.fresh ? 0.0f : gameDt;
        slot.fresh = false;
        stepping_ = action;
        steppingRetired_ = false;
        stopAfterStep_ = false;
        action->step(dt);
        stepping_ = nullptr;

        if (steppingRetired_) {
            finishRetiredStep(action);
            continue;
        }
        if (!action->isDone()) continue;
        // Finished actions leave at once, before anything else asks for them by tag.
        Slot& finished = entry.slots[j];  // the list may have grown during the step
        finished.action = nullptr;
        markEmptied(entry);
        action->stop();
        action->release();  // the slot's reference
    }
}

void ActionManager::finishRetiredStep(Action* action) {
    // Retired by a callback of its own step (the slot is already empty). A callback
    // that ran it again restarted it, and then it must not be stopped now.
    if (stopAfterStep_ && action->isStopRequested()) action->stop();
    action->release();  // the slot's reference, handed over by `retire`
}

void ActionManager::markEmptied(Entry& entry) {
    needsPrune_ = true;
    if (entry.emptied) return;
    entry.emptied = true;
    emptied_.push_back(&entry);
}

// Touches only the entries that lost a slot: a cleanup of a large tree prunes
// once per node, and a walk over every entry each time made that quadratic.
void ActionManager::prune() {
    if (!needsPrune_) return;
    needsPrune_ = false;
    for (Entry* entry : emptied_) {
        entry->emptied = false;
        std::erase_if(entry->slots, [](const Slot& s) { return s.action == nullptr; });
        if (!entry->slots.empty()) continue;
        // Out of the index at once, so that a new action on the target registers
        // it again at the end of the order; the empty entry, skipped by the pass,
        // is erased with others once they are many.
        auto it = index_.find(entry->target);
        if (it != index_.end() && it->second == entry) index_.erase(it);
        entry->target = nullptr;
        ++emptyEntries_;
    }
    emptied_.clear();
    if (emptyEntries_ * 2 <= entries_.size()) return;
    emptyEntries_ = 0;
    std::erase_if(entries_, [](const auto& entry) { return entry->slots.empty(); });
}

void ActionManager::clear() {
    Walk walk(*this);
    for (auto& entry : entries_)
        for (std::size_t i = 0; i < entry->slots.size(); ++i)
            retire(*entry, entry->slots[i], false);
    index_.clear();
    pausedTargets_.clear();
}

}  // namespace stage
