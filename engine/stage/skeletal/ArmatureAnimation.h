#pragma once
// The playback of one armature's movements: which movement plays, where it is,
// and the events it sends. It advances with its armature's per-frame update
// (game-clock seconds), so it freezes with the armature's tree.
//
// Events:
// - start, at the first update after a play;
// - a frame event when playback reaches its key frame (frame ÷ frame rate ÷ the
//   movement's and the armature's speed factors after the start), several in one
//   update in frame order;
// - at the end, complete for a play-once movement (it then rests on its last
//   frame), loop complete for a looping one at every turn (never complete).
// A movement replaced by another play (or stopped) sends nothing more. Callbacks
// may play, stop, change the tree or remove the armature; once a callback has
// played another movement, stopped it, or taken the armature out of the running
// tree, the rest of that update's events are not sent.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace stage {

class Armature;
class Bone;
struct MovementData;

enum class MovementEventType { Start, Complete, LoopComplete };

class ArmatureAnimation {
public:
    using MovementCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementId)>;
    using FrameCallback =
        std::function<void(Bone* bone, const std::string& eventName, int originFrame, int currentFrame)>;

    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // From frame 0, even when the movement already plays. `blendFrames` −1 and
    // `loop` −1 take the export's values (`loop` 0 or 1 overrides the flag). A
    // paused playback plays again. An unknown name is logged and changes nothing.
    void play(const std::string& movementName, int blendFrames = -1, int loop = -1);
    // Ends the movement where it is; nothing more is sent until the next play.
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // True once a play-once movement has sent complete.
    bool isComplete() const { return state_ == State::Complete; }

    // Multiplies the playback and event times (1.2 makes them 1.2 times faster); negative counts as 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The movement played last ("" before the first play); kept after complete and stop.
    const std::string& getCurrentMovementID() const { return movementId_; }
    int getCurrentFrameIndex() const;
    bool isLooping() const { return loop_; }
    int getBlendFrames() const { return blendFrames_; }

    void setMovementEventCallback(MovementCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallback(FrameCallback callback) { frameCallback_ = std::move(callback); }

    // Advances by game-clock seconds (the armature's update calls it).
    void update(float dt);

private:
    enum class State { Idle, Playing, Complete, Stopped };

    // Each returns false when the callback ended this update's playback.
    bool notifyMovement(MovementEventType type);
    bool fireEventsUpTo(double frame);
    bool stillCurrent(std::uint64_t play) const;
    double framesPerSecond() const;

    Armature& armature_;
    const MovementData* movement_ = nullptr;
    std::string movementId_;
    State state_ = State::Idle;
    bool paused_ = false;
    bool startPending_ = false;
    bool loop_ = false;
    int blendFrames_ = 0;
    double frame_ = 0;
    std::size_t nextEvent_ = 0;
    // Changes with every play and stop, so a callback's effect can be seen after it returns.
    std::uint64_t playCount_ = 0;
    float speedScale_ = 1;
    MovementCallback movementCallback_;
    FrameCallback frameCallback_;
};

}  // namespace stage
