#pragma once
// The hero's action states (State pattern): one value in KXActor's ActorState,
// which chooses his movement, what input may do, how fast the map scrolls and
// whether hits count.

// Plain ids held as int: the map's scroll table and the touch layers compare them.
enum HERO_STATE {
    HERO_JUMP = 0,
    HERO_STAND = 1,
    HERO_RUN = 2,
    HERO_FLY = 3,
    HERO_ATTACK = 4,
    HERO_BE_HIT = 5,
    HERO_DEAD = 6,
    HERO_ATTACK_END = 7,
    HERO_DIZZY = 8,
    HERO_FROZEN = 9,
};
