#pragma once
// The three pets and their constant stats. The pet in a run reads its scale, its
// attack rhythm and its base attack from here; the first-run defaults store the
// base attacks as the pets' saved attack values, and the pet screens read it too,
// so it sits with the shared services that all three may include.

// Plain ids, not an enum class: the fighting-pet save holds them as int, with -1 for none.
enum PET_TYPE {
    PET_TYPE_NONE = -1,
    PET_TYPE_CW1 = 0,
    PET_TYPE_CW2 = 1,
    PET_TYPE_CW3 = 2,
};

constexpr int kPetTypeCount = 3;

struct PetStat {
    float armatureScale;          // of the armature and of the pet's shots
    float secondsBetweenAttacks;  // between two attack tries
    float baseAttack;             // damage of one attack, whatever the pet's level
    float attackPerLevel;         // shown by the pet screens when levelling
};

// One row per PET_TYPE, 0 to 2.
constexpr PetStat petStatTable[kPetTypeCount] = {
    {0.4f, 2.0f, 100.0f, 10.0f},
    {0.4f, 1.2f, 150.0f, 30.0f},
    {0.5f, 0.6f, 200.0f, 100.0f},
};

constexpr bool isPetType(int type) {
    return type >= PET_TYPE_CW1 && type < kPetTypeCount;
}
