#pragma once
// An entry of a service list (the engine's EngineServices, the game's
// GameServices): a process-wide service and how to put it back to the state of a
// fresh process. A list is reset from its first entry to its last, so an entry
// stands before every service it uses: its reset, and the leave handlers that
// reset may run, still find those.

#include <span>

#include "stage/base/LazySingleton.h"

namespace stage {

struct Service {
    const char* name;
    void (*reset)();
};

// The entry of a LazySingleton<T> service: its reset destroys it, and the next use
// makes it afresh. A new service needs this one line in its side's list.
template <class T>
constexpr Service lazyService(const char* name) {
    return {name, &LazySingleton<T>::destroy};
}

inline void resetInOrder(std::span<const Service> services) {
    for (const Service& service : services)
        service.reset();
}

}  // namespace stage
