#pragma once
// Jitters a node around the position it had when the action started, by a random
// offset that grows with the action's progress up to the strength, and puts it
// back there when the action ends or is stopped.

#include "stage/core/Action.h"

class ShakeAction : public stage::ActionInterval {
public:
    // The same strength on both axes.
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(stage::Node* target) override;
    // Draws two random values per update, x first.
    void update(float t) override;
    void stop() override;
    // The action is neither copied nor reversed.
    stage::Action* clone() const override { return nullptr; }
    stage::Action* reverse() const override { return nullptr; }

private:
    float startX = 0;
    float startY = 0;
    float strengthX = 0;
    float strengthY = 0;
};
