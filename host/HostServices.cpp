#include "HostServices.h"

#include <iterator>
#include <vector>

#include "DesktopJava.h"
#include "app/GameServices.h"
#include "stage/services/EngineServices.h"

namespace {

// After the game's services (the tips they show go to it), before the engine's
// Java bridge, which it calls.
constexpr stage::Service kHostServices[] = {
    {"desktop java", &host::DesktopJava::reset},
};

}  // namespace

void HostServices::reset() {
    const std::span<const stage::Service> game = GameServices::list();
    std::vector<stage::Service> above(game.begin(), game.end());
    above.insert(above.end(), std::begin(kHostServices), std::end(kHostServices));
    stage::EngineServices::reset(above);
}
