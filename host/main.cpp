// The desktop host's entry: parse the options, run the game, print the timeline.

#include <cstdio>
#include <string>
#include <vector>

#include "GameHost.h"
#include "HostOptions.h"
#include "Timeline.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = host::parseHostOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "game-host: %s\n%s", error.c_str(), host::hostUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(host::hostUsage(), stdout);
        return 0;
    }
    host::Timeline timeline(stdout);
    host::GameHost gameHost(*options, timeline);
    return gameHost.run();
}
