#pragma once
// Hands touches to listeners at scene-graph priority: the node drawn last first
// (global z, then local z and order of adding; a parent before its negative-z
// children). Only listeners whose node is running receive anything; invisible
// nodes still do (menus test visibility themselves). Each finger is dispatched
// and claimed on its own. Listeners may be added or removed during a dispatch.

#include <memory>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/core/Touch.h"

namespace stage {

class Node;

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    // One listener per (node, delegate); adding it again is a no-op.
    void addListener(Node* node, TouchDelegate* delegate, bool swallows);
    void removeListener(Node* node, TouchDelegate* delegate);
    // Every listener of this node, not of its children.
    void removeListenersOf(Node* node);
    bool hasListener(const Node* node) const;

    // Raw input in world (design) coordinates; the host and tests call these between frames.
    void touchBegan(int id, Vec2 worldPoint);
    void touchMoved(int id, Vec2 worldPoint);
    void touchEnded(int id, Vec2 worldPoint);
    void touchCancelled(int id, Vec2 worldPoint);

    void clear();

private:
    struct Listener;
    struct Tracked;
    enum class Phase { Moved, Ended, Cancelled };
    // Asks the running scene's listeners in priority order; returns those that claimed.
    std::vector<std::shared_ptr<Listener>> offerBegan(Touch* touch);
    // Moved, ended and cancelled go to the listeners that claimed the finger.
    void dispatchClaimed(int id, Vec2 worldPoint, Phase phase);

    std::vector<std::shared_ptr<Listener>> listeners_;
    std::vector<std::unique_ptr<Tracked>> tracked_;
};

}  // namespace stage
