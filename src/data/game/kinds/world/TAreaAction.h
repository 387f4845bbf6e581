// TAreaAction: the kind of the AreaActions table: one entry of an action area (the character it
// concerns, whether it runs every time, the action it runs).
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TAreaAction : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TAreaAction)

    // Owns a new action of execution type 29 and concerns any character.
    static void OnCreate(const TBrelloquinObject& areaAction);
};
