#pragma once
// The engine's service list: every process-wide service of the engine, made on
// first use (LazySingleton) and reset and torn down here alone, in one stated
// order. The game's GameServices passes its own list in, so one call puts the
// whole process back to a fresh start. The log sink is not among them: whoever
// runs the process (the host, a test) sets it and puts it back.

#include <span>

#include "stage/base/ServiceList.h"

namespace stage {

class EngineServices {
public:
    // What runs the frames, reset first: the director, so its running scene leaves
    // (and the leave handlers run) while every service those handlers use still
    // exists; then the threads that post to the game thread, then their queue.
    static std::span<const Service> frame();
    // The rest of the engine's services, each before what it uses, the files last.
    static std::span<const Service> resources();

    // Every service back to the state of a fresh process, on the game thread
    // between frames: frame(), then `game` (the game's services use the engine's),
    // then resources(). Test fixtures call it before and after each test; it is
    // also the teardown once the director has ended, in the same order, so nothing
    // goes while something that uses it is still there.
    static void reset(std::span<const Service> game = {});
};

}  // namespace stage
