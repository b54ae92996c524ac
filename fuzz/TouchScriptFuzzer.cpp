// The host's touch script: events come out in time order, never before 0.

#include <string>

#include "FuzzSupport.h"
#include "TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto events = host::parseTouchScript(fuzz::text(data, size), error);
    if (!events) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        FUZZ_CHECK((*events)[i].atSeconds >= 0);
        FUZZ_CHECK(i == 0 || (*events)[i - 1].atSeconds <= (*events)[i].atSeconds);
    }
    return 0;
}
