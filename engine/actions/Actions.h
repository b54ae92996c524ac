#pragma once
// Every action kind of the engine, for code that builds actions.

#include "engine/actions/Action.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FlowActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/VisualActions.h"
