#include "stage/core/ActionManager.h"

#include <algorithm>
#include <utility>

#include "stage/base/Log.h"
#include "stage/core/Action.h"
#include "stage/core/Node.h"
#include "stage/core/RecordStepper.h"

namespace stage {

struct ActionManager::Slot {
    Action* action = nullptr;         // retained; null once retired
    ActionRecord* records = nullptr;  // its tree as records, or null: it steps as an object
    std::uint64_t addedPass = 0;
    bool fresh = true;  // its first step advances it by 0 s
};

// The slots of one target, in the order they were added. The first lies in the
// entry itself: most nodes run one action at a time, and the pass then reads
// the entries and the records alone.
class ActionManager::SlotList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Slot& operator[](std::size_t i) { return i == 0 ? first_ : (*rest_)[i - 1]; }
    const Slot& operator[](std::size_t i) const { return i == 0 ? first_ : (*rest_)[i - 1]; }

    void push_back(const Slot& slot) {
        if (size_ == 0) {
            first_ = slot;
        } else {
            if (!rest_) rest_ = std::make_unique<std::vector<Slot>>();
            rest_->push_back(slot);
        }
        ++size_;
    }

    // Keeps the order of the others.
    template <class Predicate>
    void eraseIf(Predicate erased) {
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < size_; ++i) {
            if (erased((*this)[i])) continue;
            if (kept != i) (*this)[kept] = (*this)[i];
            ++kept;
        }
        size_ = kept;
        if (rest_) rest_->resize(kept > 0 ? kept - 1 : 0);
    }

private:
    Slot first_;
    std::unique_ptr<std::vector<Slot>> rest_;
    std::uint32_t size_ = 0;
};

// One cache line: the pass reads nothing else of a target with one tree.
struct alignas(64) ActionManager::Entry {
    Node* target = nullptr;  // null once the entry is left empty or its node is gone
    bool paused = false;
    bool emptied = false;  // listed in `emptied_`
    SlotList slots;

    std::size_t liveCount() const {
        std::size_t live = 0;
        for (std::size_t j = 0; j < slots.size(); ++j)
            if (slots[j].action != nullptr) ++live;
        return live;
    }
};

// The records of every running tree, in chunks that never move while they are
// in use (a setter that a node overrides may run actions in the middle of a
// tree's step). Trees lie in the order they were added; a compaction, between
// passes, copies the live ones together again in the order of the entries.
class ActionManager::RecordPool {
public:
    explicit RecordPool(std::size_t firstChunk = kChunkRecords) : nextChunk_(firstChunk) {}

    ActionRecord* add(const ActionRecord* tree, std::size_t count) {
        if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < count) {
            const std::size_t capacity = std::max({count, nextChunk_, kChunkRecords});
            chunks_.push_back(Chunk{std::make_unique<ActionRecord[]>(capacity), capacity, 0});
            nextChunk_ = capacity * 2;
        }
        Chunk& chunk = chunks_.back();
        ActionRecord* place = chunk.records.get() + chunk.used;
        std::copy(tree, tree + count, place);
        chunk.used += count;
        used_ += count;
        live_ += count;
        return place;
    }
    void release(const ActionRecord* root) { live_ -= root->size; }
    std::size_t live() const { return live_; }
    // Mostly dead records: worth copying the live ones together.
    bool wantsCompaction() const { return used_ - live_ > std::max(live_, kChunkRecords); }

private:
    static constexpr std::size_t kChunkRecords = 1024;
    struct Chunk {
        std::unique_ptr<ActionRecord[]> records;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    std::vector<Chunk> chunks_;
    std::size_t nextChunk_;
    std::size_t used_ = 0;
    std::size_t live_ = 0;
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

namespace {

// The root's own start-with-target, without the start of its inner actions,
// which run as records: the object gets its target and a fresh clock.
void bindRoot(Action* action, const ActionRecord* root, Node* target) {
    switch (root->kind) {
        case ActionKind::RepeatForever:
            action->Action::startWithTarget(target);
            return;
        case ActionKind::Show:
        case ActionKind::Hide:
            static_cast<ActionInstant*>(action)->ActionInstant::startWithTarget(target);
            return;
        default:
            static_cast<ActionInterval*>(action)->ActionInterval::startWithTarget(target);
            return;
    }
}

// Stops that are not part of a step cannot be interrupted.
void stopTree(ActionRecord* root, Node& target) {
    Action* const none = nullptr;
    RecordStepper(target, none).stop(root);
}

}  // namespace

ActionManager::ActionManager() : records_(std::make_unique<RecordPool>()) {
    static_assert(sizeof(Entry) == 64, "an entry with one slot fills one cache line");
}

ActionManager::~ActionManager() {
    clear();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::size_t ActionManager::entryFor(Node* target) {
    if (auto it = index_.find(target); it != index_.end()) return it->second;
    Entry entry;
    entry.target = target;
    entry.paused = pausedTargets_.count(target) > 0;
    entries_.push_back(std::move(entry));
    index_[target] = entries_.size() - 1;
    return entries_.size() - 1;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        STAGE_LOG_WARN("ActionManager", "addAction without %s ignored", action ? "a target" : "an action");
        return;
    }
    const std::size_t index = entryFor(target);
    const SlotList& slots = entries_[index].slots;
    for (std::size_t j = 0; j < slots.size(); ++j) {
        if (slots[j].action == action) {
            STAGE_LOG_WARN("ActionManager", "action is already running on this node");
            return;
        }
    }
    if (paused) pauseTarget(target);
    action->retain();
    if (recordsEnabled_ && builder_.build(*action, built_)) {
        ActionRecord* root = records_->add(built_.data(), built_.size());
        entries_[index].slots.push_back(Slot{action, root, pass_, true});
        bindRoot(action, root, target);
        Action* const none = nullptr;
        RecordStepper(*target, none).start(root);
        return;
    }
    entries_[index].slots.push_back(Slot{action, nullptr, pass_, true});
    action->startWithTarget(target);
}

void ActionManager::endRecordRun(Action* action, const ActionRecord* root) {
    switch (root->kind) {
        case ActionKind::RepeatForever:
            break;
        case ActionKind::Show:
        case ActionKind::Hide:
            static_cast<ActionInstant*>(action)->done_ = !root->rootFirstTick;
            break;
        default: {
            auto* interval = static_cast<ActionInterval*>(action);
            interval->elapsed_ = root->rootElapsed;
            interval->firstTick_ = root->rootFirstTick;
            break;
        }
    }
    action->target_ = nullptr;
}

void ActionManager::retire(std::size_t entryIndex, std::size_t slotIndex, bool callStop) {
    Entry& entry = entries_[entryIndex];
    Slot& slot = entry.slots[slotIndex];
    Action* action = std::exchange(slot.action, nullptr);
    if (action == nullptr) return;
    markEmptied(entryIndex);
    action->stopRequested_ = true;
    if (slot.records != nullptr) {
        retireRecords(entry, slot, action, callStop);
        return;
    }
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

void ActionManager::retireRecords(Entry& entry, Slot& slot, Action* action, bool callStop) {
    ActionRecord* root = std::exchange(slot.records, nullptr);
    Node* target = entry.target;
    if (root == steppingRecords_) {
        // A setter of the node stopped the tree it is stepping: the tree ends
        // that step at once, its stop and release follow the step.
        retiredRecordsAction_ = action;
        stopAfterStep_ = stopAfterStep_ || callStop;
        return;
    }
    if (callStop && target != nullptr) stopTree(root, *target);
    endRecordRun(action, root);
    records_->release(root);
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    Walk walk(*this);
    auto retireIn = [&](std::size_t e) {
        for (std::size_t j = 0; j < entries_[e].slots.size(); ++j) {
            if (entries_[e].slots[j].action != action) continue;
            retire(e, j, true);
            return true;
        }
        return false;
    };
    // Look in the entry of the node it was started on first, then everywhere.
    if (auto it = index_.find(action->getOriginalTarget()); it != index_.end() && retireIn(it->second))
        return;
    for (std::size_t e = 0; e < entries_.size(); ++e)
        if (retireIn(e)) return;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const std::size_t e = it->second;
    Walk walk(*this);
    for (std::size_t j = 0; j < entries_[e].slots.size(); ++j) {
        Action* action = entries_[e].slots[j].action;
        if (action == nullptr || action->getTag() != tag) continue;
        retire(e, j, true);
        break;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const std::size_t e = it->second;
    Walk walk(*this);
    // Index loop: a stop handler may run new actions on the node.
    for (std::size_t j = 0; j < entries_[e].slots.size(); ++j) {
        Action* action = entries_[e].slots[j].action;
        if (action != nullptr && action->getTag() == tag) retire(e, j, true);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const std::size_t e = it->second;
    Walk walk(*this);
    for (std::size_t j = 0; j < entries_[e].slots.size(); ++j)
        retire(e, j, true);
}

void ActionManager::removeTarget(const Node* target) {
    pausedTargets_.erase(target);
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const std::size_t e = it->second;
    index_.erase(it);
    Walk walk(*this);
    for (std::size_t j = 0; j < entries_[e].slots.size(); ++j)
        retire(e, j, false);
    entries_[e].target = nullptr;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = findEntry(target);
    if (entry == nullptr) return nullptr;
    for (std::size_t j = 0; j < entry->slots.size(); ++j) {
        Action* action = entry->slots[j].action;
        if (action != nullptr && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = findEntry(target);
    return entry == nullptr ? 0 : entry->liveCount();
}

std::size_t ActionManager::liveRecordCount() const {
    return records_->live();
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
    if (iterating_ == 0) tidy();
    ++pass_;
    Walk walk(*this);
    // Index loops throughout: callbacks add entries and actions, so no reference
    // into the lists is kept across a step. What they add waits for the next
    // pass: the counts at the start bound the loops.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i)
        stepEntry(i, gameDt);
}

[[gnu::always_inline]] inline void ActionManager::stepEntry(std::size_t index, float gameDt) {
    const Entry& entry = entries_[index];
    if (entry.paused || entry.target == nullptr) return;
    // Most entries hold one tree of records that has taken its first step: it
    // was not added in this pass, and a slot with records still has its action.
    if (entry.slots.size() == 1) {
        const Slot& slot = entry.slots[0];
        if (slot.records != nullptr && !slot.fresh) {
            stepRecords(index, 0, gameDt);
            return;
        }
    }
    stepSlots(index, gameDt);
}

[[gnu::noinline]] void ActionManager::stepSlots(std::size_t index, float gameDt) {
    // Taken before the first object step, which may run game code: the target
    // then stays alive through its steps even if a callback removes it, its
    // parent or the scene. A step of records takes its own.
    RefPtr<Node> keepAlive;
    const std::size_t count = entries_[index].slots.size();
    for (std::size_t j = 0; j < count; ++j) {
        Entry& entry = entries_[index];
        if (entry.paused || entry.target == nullptr) return;
        Slot& slot = entry.slots[j];
        if (slot.action == nullptr || slot.addedPass == pass_) continue;
        const float dt = slot.fresh ? 0.0f : gameDt;
        slot.fresh = false;
        if (slot.records != nullptr) {
            stepRecords(index, j, dt);
            continue;
        }
        if (!keepAlive) keepAlive = entry.target;
        stepObject(index, j, dt);
    }
}

[[gnu::noinline]] void ActionManager::stepObject(std::size_t entryIndex, std::size_t slotIndex, float dt) {
    Action* action = entries_[entryIndex].slots[slotIndex].action;
    stepping_ = action;
    steppingRetired_ = false;
    action->step(dt);
    stepping_ = nullptr;

    if (steppingRetired_) {
        finishRetiredStep(action);
        return;
    }
    if (!action->isDone()) return;
    // Finished actions leave at once, before anything else asks for them by tag.
    entries_[entryIndex].slots[slotIndex].action = nullptr;  // the lists may have grown during the step
    markEmptied(entryIndex);
    action->stop();
    action->release();  // the slot's reference
}

[[gnu::always_inline]] inline void ActionManager::stepRecords(std::size_t entryIndex, std::size_t slotIndex,
                                                              float dt) {
    ActionRecord* root = entries_[entryIndex].slots[slotIndex].records;
    // The setters that records call are virtual, and a game node's override may
    // let go of the node's last reference: it lives through the step.
    RefPtr<Node> keepAlive(entries_[entryIndex].target);
    Node* target = keepAlive.get();
    steppingRecords_ = root;
    bool done = false;
    if (!RecordStepper::stepInside(root, *target, dt))
        done = RecordStepper(*target, retiredRecordsAction_).stepRoot(root, dt);
    steppingRecords_ = nullptr;
    if (done || retiredRecordsAction_ != nullptr) endRecordStep(entryIndex, slotIndex, root, target);
}

// Kept out of `stepRecords` so that the step of a running tree stays small.
[[gnu::noinline]] void ActionManager::endRecordStep(std::size_t entryIndex, std::size_t slotIndex,
                                                    ActionRecord* root, Node* target) {
    if (retiredRecordsAction_ != nullptr) {
        // The slot was emptied by `retire`, which handed its reference over.
        finishRetiredRecords(root, target);
        return;
    }
    Slot& finished = entries_[entryIndex].slots[slotIndex];  // the lists may have grown during the step
    Action* action = std::exchange(finished.action, nullptr);
    finished.records = nullptr;
    markEmptied(entryIndex);
    stopTree(root, *target);
    endRecordRun(action, root);
    records_->release(root);
    action->release();  // the slot's reference
}

void ActionManager::finishRetiredStep(Action* action) {
    // Retired by a callback of its own step (the slot is already empty). A callback
    // that ran it again restarted it, and then it must not be stopped now.
    if (std::exchange(stopAfterStep_, false) && action->isStopRequested()) action->stop();
    action->release();  // the slot's reference, handed over by `retire`
}

void ActionManager::finishRetiredRecords(ActionRecord* root, Node* target) {
    Action* action = std::exchange(retiredRecordsAction_, nullptr);
    // The records belong to this run alone: their stop is due even when the
    // setter ran the action again (that run has records of its own).
    if (std::exchange(stopAfterStep_, false)) stopTree(root, *target);
    if (action->isStopRequested()) endRecordRun(action, root);
    records_->release(root);
    action->release();
}

void ActionManager::markEmptied(std::size_t entryIndex) {
    needsPrune_ = true;
    Entry& entry = entries_[entryIndex];
    if (entry.emptied) return;
    entry.emptied = true;
    emptied_.push_back(entryIndex);
}

// Touches only the entries that lost a slot: a cleanup of a large tree prunes
// once per node, and a walk over every entry each time made that quadratic.
void ActionManager::prune() {
    if (!needsPrune_) return;
    needsPrune_ = false;
    for (std::size_t e : emptied_) {
        Entry& entry = entries_[e];
        entry.emptied = false;
        entry.slots.eraseIf([](const Slot& s) { return s.action == nullptr; });
        if (!entry.slots.empty()) continue;
        // Out of the index at once, so that a new action on the target registers
        // it again at the end of the order; the empty entry, skipped by the pass,
        // is erased with others once they are many.
        auto it = index_.find(entry.target);
        if (it != index_.end() && it->second == e) index_.erase(it);
        entry.target = nullptr;
        ++emptyEntries_;
    }
    emptied_.clear();
}

// Between passes, at the start of one: a teardown removes thousands of actions
// without a pass between them and should neither shift the entries nor copy the
// records once per node.
void ActionManager::tidy() {
    if (records_->wantsCompaction()) compactRecords();
    if (emptyEntries_ * 2 <= entries_.size()) return;
    emptyEntries_ = 0;
    std::erase_if(entries_, [](const Entry& entry) { return entry.slots.empty(); });
    for (std::size_t e = 0; e < entries_.size(); ++e)
        index_[entries_[e].target] = e;
}

void ActionManager::compactRecords() {
    auto fresh = std::make_unique<RecordPool>(records_->live());
    for (Entry& entry : entries_) {
        for (std::size_t j = 0; j < entry.slots.size(); ++j) {
            Slot& slot = entry.slots[j];
            if (slot.records != nullptr) slot.records = fresh->add(slot.records, slot.records->size);
        }
    }
    records_ = std::move(fresh);
}

void ActionManager::clear() {
    {
        Walk walk(*this);
        for (std::size_t e = 0; e < entries_.size(); ++e)
            for (std::size_t j = 0; j < entries_[e].slots.size(); ++j)
                retire(e, j, false);
        index_.clear();
        pausedTargets_.clear();
    }
    if (iterating_ == 0) tidy();
}

}  // namespace stage
