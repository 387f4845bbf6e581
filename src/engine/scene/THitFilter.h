// THitFilter: what the active command may be used on, handed to every display object's filtered
// hit test while the object under the pointer is searched.
#pragma once

#include "data/model/TBrelloquinObject.h"

struct THitFilter
{
    // An empty command, and a ButtonUse the game does not define, may be used on objects only.
    bool fObjectsAllowed = true;
    bool fCharactersAllowed = false;
    TBrelloquinObject fExcludedCharacter; // a character that must not be hit; empty when none
};
