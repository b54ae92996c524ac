/*
 * Counts a position in export frames, moves it forward by the time of each update, and turns the
 * key frames, turns and end it passes into callbacks. play picks a movement and rewinds; update
 * adds the frames, then alternates between fireEventsUpTo and the end check until the position
 * lies inside the movement or playback is over. play and stop raise playCount_, and the count is
 * compared after each callback, so update quits as soon as a callback has changed the playback.
 */
#include "stage/skeletal/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureData.h"

namespace stage {

namespace {

// Sums of frame times (0.1 s steps and the like) land a hair short of the frame
// they should reach; this much short still counts as reached.
constexpr double kFrameSlack = 1e-3;
// A bound for absurd steps, so one update never loops for ever over a short loop.
constexpr double kMaxTurnsPerUpdate = 1000;

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature) {}

void ArmatureAnimation::play(const std::string& movementName, int blendFrames, int loop) {
    const MovementData* movement = armature_.getArmatureData().findMovement(movementName);
    if (movement == nullptr) {
        STAGE_LOG_WARN("armature", "armature '%s' has no movement '%s'; play ignored",
                       armature_.getArmatureName().c_str(), movementName.c_str());
        return;
    }
    movement_ = movement;
    movementId_ = movementName;
    loop_ = loop < 0 ? movement->loop : loop != 0;
    blendFrames_ = blendFrames < 0 ? movement->blendFrames : blendFrames;
    frame_ = 0;
    nextEvent_ = 0;
    state_ = State::Playing;
    paused_ = false;
    // The start notice waits for the next update, so a callback set right after play still
    // receives it.
    startPending_ = true;
    ++playCount_;
}

void ArmatureAnimation::stop() {
    // A completed movement stays Complete, so isComplete remains true after a stop.
    if (state_ == State::Playing) state_ = State::Stopped;
    startPending_ = false;
    paused_ = false;
    ++playCount_;
}

void ArmatureAnimation::pause() {
    // Leaves playCount_ alone, so a pause made inside a callback takes effect from the next
    // update.
    if (state_ == State::Playing) paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

bool ArmatureAnimation::isPlaying() const {
    return state_ == State::Playing && !paused_;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Written so that NaN becomes 0 as well. At 0 the playback stands still but is still playing.
    speedScale_ = scale > 0 ? scale : 0;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    // With the slack, 11.9995 reports frame 12 and 11.99 reports 11.
    return static_cast<int>(std::floor(frame_ + kFrameSlack));
}

double ArmatureAnimation::framesPerSecond() const {
    // Needs a movement, which update checks first. A rate of 60, a movement factor of 0.5 and a
    // scale of 1.2 give 36 frames per second.
    return static_cast<double>(armature_.getArmatureData().frameRate) * movement_->speedScale * speedScale_;
}

bool ArmatureAnimation::stillCurrent(std::uint64_t play) const {
    return play == playCount_ && armature_.isRunning();
}

void ArmatureAnimation::update(float dt) {
    if (state_ != State::Playing || paused_ || movement_ == nullptr) return;
    if (startPending_) {
        // Cleared before the notice, so a play made in the callback can set it again for its own
        // start.
        startPending_ = false;
        if (!notifyMovement(MovementEventType::Start)) return;
    }
    const double duration = movement_->durationFrames;
    double advance = static_cast<double>(dt) * framesPerSecond();
    if (!(advance > 0)) advance = 0;  // also catches NaN
    frame_ += std::min(advance, duration * kMaxTurnsPerUpdate);

    // One pass per turn. With duration 10 and frame_ at 23, events up to 10 go out, then a loop
    // complete (13 left), the same again (3 left), then events up to 3.
    for (;;) {
        if (!fireEventsUpTo(std::min(frame_, duration))) return;
        if (frame_ + kFrameSlack < duration) return;
        if (!loop_) {
            // Position and state are settled before the notice, so a play made in the callback is
            // not overwritten.
            frame_ = duration;
            state_ = State::Complete;
            notifyMovement(MovementEventType::Complete);
            return;
        }
        // The slack can end a turn early: 9.9995 of 10 would leave -0.0005, which is raised to 0.
        frame_ = std::max(0.0, frame_ - duration);
        nextEvent_ = 0;
        if (!notifyMovement(MovementEventType::LoopComplete)) return;
    }
}

bool ArmatureAnimation::fireEventsUpTo(double frame) {
    const std::uint64_t play = playCount_;
    const int current = static_cast<int>(std::floor(frame + kFrameSlack));
    while (nextEvent_ < movement_->events.size() &&
           movement_->events[nextEvent_].frame <= frame + kFrameSlack) {
        // The index moves on before the callback and also when none is set, so an event passed
        // without a callback is not sent later.
        const FrameEventData& event = movement_->events[nextEvent_++];
        if (!frameCallback_) continue;
        // Copies: the callback may replace itself or play another movement.
        FrameCallback callback = frameCallback_;
        const std::string name = event.name;
        // The bone is null when the armature has none of that name. A key at 5 passed by an update
        // that reaches 7 sends 5 and 7.
        callback(armature_.getBone(event.bone), name, event.frame, current);
        if (!stillCurrent(play)) return false;
    }
    return true;
}

bool ArmatureAnimation::notifyMovement(MovementEventType type) {
    const std::uint64_t play = playCount_;
    if (movementCallback_) {
        MovementCallback callback = movementCallback_;
        const std::string movementId = movementId_;
        callback(&armature_, type, movementId);
    }
    return stillCurrent(play);
}

}  // namespace stage
