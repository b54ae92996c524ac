/*
 * Holds the one shared set of choices, built with its defaults on first use.
 */
#include "hud/StandInPlay.h"

StandInPlay& StandInPlay::get() {
    static StandInPlay play;
    return play;
}

void StandInPlay::reset() {
    get() = StandInPlay();
}
