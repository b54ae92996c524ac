#pragma once
// Every action kind of the engine, for code that builds actions.

#include "stage/actions/Ease.h"
#include "stage/actions/FlowActions.h"
#include "stage/actions/MoveActions.h"
#include "stage/actions/TransformActions.h"
#include "stage/actions/VisualActions.h"
#include "stage/core/Action.h"
