/*
 * Turns raw finger input into calls on touch delegates. A began is offered to the listeners whose
 * nodes are in the running scene, topmost first, and those that claim it are stored under the
 * finger's id. Later moves, ends and cancels look up that id and go to the claimers alone.
 * Listeners are shared by the registry, the tracked fingers and dispatches in progress, so
 * removing one also sets a flag that the dispatch loops test before they call its delegate.
 */
#include "stage/core/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"

namespace stage {

struct TouchDispatcher::Listener {
    Node* node = nullptr;
    TouchDelegate* delegate = nullptr;
    bool swallows = true;
    bool removed = false;  // a dispatch in progress may still hold it
};

// A finger that is down and was claimed. An unclaimed finger gets no entry, so its later events
// find nothing and are dropped.
struct TouchDispatcher::Tracked {
    int id = 0;
    RefPtr<Touch> touch;
    std::vector<std::shared_ptr<Listener>> claimers;
};

namespace {

// Draw order of the running scene: negative-z children, the node, then the rest.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    // Relies on children being sorted by local z, since the first loop stops at the first one that
    // is not negative. For a node with leaf children at z -1, 0 and 2 the ranks are 0 for the
    // first child, 1 for the node itself, then 2 and 3.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        collectDrawOrder(children[i], order);
}

Vec2 worldToView(Vec2 world) {
    return {world.x, Director::get().getWinSize().height - world.y};
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addListener(Node* node, TouchDelegate* delegate, bool swallows) {
    if (node == nullptr || delegate == nullptr) return;
    for (const auto& l : listeners_)
        if (l->node == node && l->delegate == delegate) return;
    auto listener = std::make_shared<Listener>();
    listener->node = node;
    listener->delegate = delegate;
    listener->swallows = swallows;
    listeners_.push_back(std::move(listener));
}

void TouchDispatcher::removeListener(Node* node, TouchDelegate* delegate) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
        if (l->node != node || l->delegate != delegate) return false;
        // The flag reaches the pointers that a tracked finger or a running dispatch still holds
        // after the entry here is gone.
        l->removed = true;
        return true;
    });
}

void TouchDispatcher::removeListenersOf(Node* node) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
        if (l->node != node) return false;
        l->removed = true;
        return true;
    });
}

bool TouchDispatcher::hasListener(const Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l->node == node; });
}

void TouchDispatcher::touchBegan(int id, Vec2 worldPoint) {
    // A second began for a finger still down means its end was lost: cancel the old one first.
    if (std::any_of(tracked_.begin(), tracked_.end(), [&](const auto& t) { return t->id == id; }))
        touchCancelled(id, worldPoint);

    RefPtr<Touch> touch(Touch::create());
    Vec2 view = worldToView(worldPoint);
    touch->setTouchInfo(id, view.x, view.y);
    std::vector<std::shared_ptr<Listener>> claimers = offerBegan(touch.get());
    if (claimers.empty()) return;

    auto tracked = std::make_unique<Tracked>();
    tracked->id = id;
    tracked->touch = touch;
    tracked->claimers = std::move(claimers);
    tracked_.push_back(std::move(tracked));
}

std::vector<std::shared_ptr<TouchDispatcher::Listener>> TouchDispatcher::offerBegan(Touch* touch) {
    std::vector<std::shared_ptr<Listener>> claimers;
    Scene* scene = Director::get().getRunningScene();
    if (scene == nullptr) return claimers;
    std::unordered_map<const Node*, std::size_t> drawOrder;
    collectDrawOrder(scene, drawOrder);

    struct Candidate {
        std::shared_ptr<Listener> listener;
        RefPtr<Node> node;  // every node under the touch lives until the dispatch is over
        float globalZ;
        std::size_t draw;
    };
    // A snapshot, so handlers may change `listeners_` freely; a listener added by one of them is
    // not offered this touch. A node without a draw rank is outside the running scene and is left
    // out.
    std::vector<Candidate> candidates;
    for (const auto& l : listeners_) {
        auto it = drawOrder.find(l->node);
        if (it == drawOrder.end()) continue;
        candidates.push_back({l, RefPtr<Node>(l->node), l->node->getGlobalZOrder(), it->second});
    }
    // Drawn last is touched first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Global z outweighs draw order: z 1 with rank 3 comes before z 0 with rank 9, while at
        // equal z rank 9 comes first. Delegates of the same node tie and keep the order they were
        // added in.
        if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
        return a.draw > b.draw;
    });

    for (const Candidate& c : candidates) {
        if (c.listener->removed || !c.node->isRunning()) continue;
        if (!c.listener->delegate->onTouchBegan(touch, nullptr)) continue;
        claimers.push_back(c.listener);
        // Swallowing counts only for a listener that claimed the touch, so several non-swallowing
        // ones may claim it before one ends the search.
        if (c.listener->swallows) break;
    }
    return claimers;
}

void TouchDispatcher::touchMoved(int id, Vec2 worldPoint) {
    dispatchClaimed(id, worldPoint, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, Vec2 worldPoint) {
    dispatchClaimed(id, worldPoint, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Vec2 worldPoint) {
    dispatchClaimed(id, worldPoint, Phase::Cancelled);
}

void TouchDispatcher::dispatchClaimed(int id, Vec2 worldPoint, Phase phase) {
    auto found = std::find_if(tracked_.begin(), tracked_.end(), [&](const auto& t) { return t->id == id; });
    if (found == tracked_.end()) return;
    Tracked* current = found->get();
    // Touch and claimers are copied out because an end or cancel erases the entry below, and a
    // handler may clear the others.
    RefPtr<Touch> touch = current->touch;
    std::vector<std::shared_ptr<Listener>> claimers = current->claimers;
    Vec2 view = worldToView(worldPoint);
    touch->setTouchInfo(id, view.x, view.y);
    // The finger is released before the handlers run, so one of them may start it again.
    if (phase != Phase::Moved) std::erase_if(tracked_, [&](const auto& t) { return t.get() == current; });

    // Retains the claimers' nodes, so that a handler which releases one leaves the rest of the
    // loop a valid pointer. The node of a removed listener may already be gone, so `removed` is
    // tested before the node is touched, here and in the loop.
    std::vector<RefPtr<Node>> keepAlive;
    for (const auto& l : claimers)
        if (!l->removed) keepAlive.emplace_back(l->node);
    for (const auto& l : claimers) {
        // A listener removed (or whose node left the scene or froze) meanwhile gets nothing.
        if (l->removed || !l->node->isRunning()) continue;
        if (phase == Phase::Moved) l->delegate->onTouchMoved(touch.get(), nullptr);
        if (phase == Phase::Ended) l->delegate->onTouchEnded(touch.get(), nullptr);
        if (phase == Phase::Cancelled) l->delegate->onTouchCancelled(touch.get(), nullptr);
    }
}

void TouchDispatcher::clear() {
    // Flagged before the list is emptied, so a dispatch in progress skips its remaining listeners.
    // Fingers still down are forgotten without a cancelled call.
    for (auto& l : listeners_)
        l->removed = true;
    listeners_.clear();
    tracked_.clear();
}

}  // namespace stage
