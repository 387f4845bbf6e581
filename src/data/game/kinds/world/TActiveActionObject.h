// TActiveActionObject: the object kind of the savegame table ActiveActions: the saved state of
// one running action (its action, current part, if-block depth, started flags and pause time).
// The running-action class of the interpreter derives from it.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TActiveActionObject : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TActiveActionObject)

    static void OnCreate(const TBrelloquinObject& record);
};
