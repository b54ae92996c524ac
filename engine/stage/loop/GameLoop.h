#pragma once
// Game Loop: one frame as both doors run it (the phone's GL thread, the desktop
// host), so a frame is the same frame everywhere: the armature loader's finished
// reads reach the game thread, the director steps, the sound advances. The doors
// own the clock and call `step` once a frame; they differ only in how the
// loader's hand-off is timed.

namespace stage {

// When the armature loader's worker hands finished reads to the game thread.
enum class LoaderHandOff {
    // As the phone runs: what the worker has finished arrives at this frame, the
    // rest at a later one.
    AsReady,
    // The desktop host: first wait until the worker has read every request made so
    // far, so each completion lands on the frame after its request and a run with
    // the same input is the same run.
    WaitForWorker,
};

class GameLoop {
public:
    // One frame of `seconds`. While the frame loop is stopped (the application is
    // in the background) neither the frame nor the sound advances.
    static void step(float seconds, LoaderHandOff handOff);
};

}  // namespace stage
