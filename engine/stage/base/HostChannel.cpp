#include "stage/base/HostChannel.h"

namespace stage {

HostChannel& HostChannel::get() {
    static HostChannel channel;
    return channel;
}

}  // namespace stage
