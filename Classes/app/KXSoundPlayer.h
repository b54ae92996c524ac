#pragma once
// The node that drains the sound queue of KXGameSound once a frame. The scene
// switcher puts one into every scene, so exactly one drain runs per frame, and
// only while that scene runs.

#include "stage/core/Node.h"

class KXSoundPlayer : public stage::Node {
public:
    static KXSoundPlayer* create();

    // Schedules updateSound every frame.
    void start();
    void updateSound(float dt);
};
