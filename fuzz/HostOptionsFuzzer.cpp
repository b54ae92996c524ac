// The host's command line, one argument a line: what it accepts, the game clock
// and the frame loop can hold; what it refuses comes with a reason.

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameHost.h"
#include "HostOptions.h"
#include "stage/platform/GameClock.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The clock bounds are stated for the local calendar; UTC keeps them exact.
    setenv("TZ", "UTC", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog log;
    std::vector<std::string> args;
    const std::string input = fuzz::text(data, size);
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    const auto options = host::parseHostOptions(args, error);
    if (!options) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // What the host does with them before and during the frame loop.
    const double seconds = options->seconds.value_or(host::kDefaultSeconds);
    FUZZ_CHECK(seconds >= 0 && seconds <= host::kMaxSeconds);
    const long frames = std::lround(seconds / host::kFrameSeconds);
    stage::GameClock& clock = stage::GameClock::get();
    if (options->clock) {
        FUZZ_CHECK(*options->clock >= 0 && *options->clock <= host::kLatestUnixClock);
        clock.setFixed(*options->clock);
        clock.advance(static_cast<double>(frames) * host::kFrameSeconds);
        clock.now();
        clock.milliseconds();
        clock.dayOfYear();
        clock.secondOfDay();
    }
    clock.useSystem();
    return 0;
}
