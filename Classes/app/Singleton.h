#pragma once
// One process-wide instance of T, made with new on the first getInstance and
// never deleted while the game runs (the task bookkeeping, the Java bridge, the
// animation packs).

template <class T>
class Singleton {
public:
    static T* getInstance() {
        if (t == nullptr) t = new T();
        return t;
    }

    // Tests only: deletes the instance, so the next getInstance makes a fresh one.
    // Pointers handed out before are dangling afterwards.
    static void resetForTests() {
        delete t;
        t = nullptr;
    }

private:
    static inline T* t = nullptr;
};
