/*
 * Hands out the one channel, made on first use.
 */
#include "stage/base/HostChannel.h"

#include "stage/base/LazySingleton.h"

namespace stage {

HostChannel& HostChannel::get() {
    return LazySingleton<HostChannel>::get();
}

}  // namespace stage
