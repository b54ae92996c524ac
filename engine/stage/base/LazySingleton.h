#pragma once
// The one form of a process-wide service: made with `new` on first use and never
// destroyed by static destruction, so nodes released at exit and threads that call
// in late still find it. Only the service lists (stage/services/EngineServices and
// the game's GameServices) destroy one, in their stated order. A class hands its
// callers a thin forward, in its header:
//     static KXGameSave* sharedGameSave() { return &stage::LazySingleton<KXGameSave>::get(); }
// A T with an `init()` has it called once made (the engine's two-phase creation; a
// service's init cannot refuse: it logs what went wrong and serves empty). A private
// constructor needs `friend class stage::LazySingleton<T>;`.

#include <atomic>
#include <mutex>
#include <type_traits>

#include "stage/base/Ref.h"

namespace stage {

template <class T>
class LazySingleton {
public:
    // Made on the first call from any thread; later calls only read the pointer.
    // A T with an `init()` is handed out before its init has run (see `make`), so
    // another thread could get it half made: such a service is for the game
    // thread only.
    static T& get() {
        if (T* object = object_.load(std::memory_order_acquire)) return *object;
        return make();
    }
    // Null before the first get and after destroy.
    static T* peek() { return object_.load(std::memory_order_acquire); }
    // The next get makes a fresh one; what was handed out before dangles. A Ref is
    // released (a holder that retained it keeps it), anything else deleted. Game
    // thread only, with no other thread using the service.
    static void destroy() {
        T* object = object_.exchange(nullptr, std::memory_order_acq_rel);
        if (object == nullptr) return;
        if constexpr (std::is_base_of_v<Ref, T>)
            object->release();
        else
            delete object;
    }

private:
    static T& make() {
        std::lock_guard<std::mutex> lock(creation_);
        if (T* object = object_.load(std::memory_order_relaxed)) return *object;
        T* object = new T();
        // Published before init, so an init that reaches its own service finds this one.
        object_.store(object, std::memory_order_release);
        if constexpr (requires { object->init(); }) object->init();
        return *object;
    }

    static inline std::atomic<T*> object_{nullptr};
    static inline std::mutex creation_;
};

}  // namespace stage
