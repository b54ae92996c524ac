#pragma once
// How the stand-ins of the run interface play while nobody drives them (the
// desktop host): the plainest path of a player, so that a run ends by itself.
// The tutorial ends 3 s after it starts, the purify game hands over to the
// relive offer at once, the offer runs out, the result screen goes back to the
// lobby after 3 s. Tests change these choices to drive the other paths.

#include <functional>

struct StandInPlay {
    enum class ResultChoice {
        BackToLobby,
        Replay,
        Stay,  // the result screen waits to be told
    };

    // Seconds from the tutorial's start to its end; a negative value waits for showGuideOver.
    float guideSeconds = 3.0f;
    // Seconds the purify game lasts (0: it closes on the next frame); negative:
    // it waits for useUpCrystals.
    float purifySeconds = 0.0f;
    // Asked when the relive offer's 3 s are over: true takes the relive.
    std::function<bool()> takeRelive;
    // Asked 3 s after the result screen opened.
    std::function<ResultChoice()> resultChoice;

    static StandInPlay& get();
    // Back to the plainest path.
    static void reset();
};
