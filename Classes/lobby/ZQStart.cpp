#include "lobby/ZQStart.h"

#include "engine/base/Ref.h"

ZQStart* ZQStart::create() {
    return stage::createObject<ZQStart>();
}
