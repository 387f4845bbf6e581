// TKeyBinding: an action of the game bound to a key, built from GameActions at game start.
#pragma once

#include "data/model/TBrelloquinObject.h"

struct TKeyBinding
{
    // The action's ActionExecutionType, compared with a key event's value (10000 more for a release).
    int key = 0;
    // One of the action's parts skips the current text.
    bool skipsText = false;
    TBrelloquinObject action;
};
