// TActiveAnimationObject: the kind of the ActiveAnimations savegame table: the state of one
// running or preloaded animation, and the base of the running-animation classes.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TActiveAnimationObject : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TActiveAnimationObject)

    static void OnCreate(const TBrelloquinObject& record);
};
