#pragma once
// The hero, every enemy and the pet hear their armature through their own two
// handlers: frame events (a blow, a shot leaving) and finished movements.

#include <string>

#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"

template <class Figure>
void connectArmatureEvents(stage::Armature* armature, Figure* figure) {
    stage::ArmatureAnimation* animation = armature->getAnimation();
    animation->setFrameEventCallback(
        [figure](stage::Bone* bone, const std::string& event, int originFrame, int currentFrame) {
            figure->onFrameEvent(bone, event, originFrame, currentFrame);
        });
    animation->setMovementEventCallback(
        [figure](stage::Armature* source, stage::MovementEventType type, const std::string& movement) {
            figure->animationEvent(source, type, movement);
        });
}
