#pragma once
// The hero's two big skills, offered by the HUD's skill buttons; KXActor's
// CurrentBigSkill holds the one started last.

// Plain ids held as int.
enum SKILL_ID {
    SKILL_NONE = -1,
    SKILL_STAR_HAND = 0,
    SKILL_BATTLEAX = 1,
};
