#pragma once
// Runs every action of every node: phase (1) of a frame. Actions of a paused
// target hold still; finished actions leave the runner at once; an action
// stopped during the pass never steps again, even later in the same pass.

#include <cstddef>
#include <memory>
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

    void update(float gameDt);
    void clear();

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace stage
