/*
 * Makes the lobby layer through the shared object factory, without arguments.
 */
#include "lobby/ZQStart.h"

#include "stage/base/Ref.h"

ZQStart* ZQStart::create() {
    return stage::createObject<ZQStart>();
}
