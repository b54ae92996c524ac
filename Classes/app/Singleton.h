#pragma once
// One process-wide instance of T, made on the first getInstance (the task
// bookkeeping, the Java bridge, the animation packs): the game's name for the
// engine's LazySingleton, whose instance GameServices resets and tears down.

#include "stage/base/LazySingleton.h"

template <class T>
class Singleton {
public:
    static T* getInstance() { return &stage::LazySingleton<T>::get(); }

    // Drops the instance, so the next getInstance makes a fresh one. Pointers
    // handed out before are dangling afterwards.
    static void resetForTests() { stage::LazySingleton<T>::destroy(); }
};
