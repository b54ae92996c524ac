#pragma once
// The lobby layer, the content of the lobby scene. It builds its screen when it
// enters the scene, so creating it cannot fail; until the lobby is built it is
// an empty layer.

#include "stage/core/Layer.h"

class ZQStart : public stage::Layer {
public:
    static ZQStart* create();
};
