#pragma once
// The desktop host's own process-wide service (its stand-in Java side), reset
// with the game's and the engine's in the one order of the service lists: the
// host's sits above the engine's, beside the game's.

class HostServices {
public:
    // The whole process back to a fresh start, the host's Java side included.
    static void reset();
};
