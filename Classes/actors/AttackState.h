#pragma once
// The attack the hero performs now, or performed last while his combo is open
// (KXActor's AttackState); it picks the movement, the damage and the map's
// scroll factor during the attack.

// Plain ids held as int, as the hero's AttackState is.
enum ATTACK_STATE {
    ATTACK_NONE = 0,
    ATTACK_1 = 1,
    ATTACK_2 = 2,
    ATTACK_3 = 3,
    ATTACK_4 = 4,
    ATTACK_JUMP = 5,
    ATTACK_XX = 6,
    ATTACK_XXX_1 = 7,
    ATTACK_XXX_2 = 8,
};
