// TWaySystem: the kind of the WaySystems table: the border polygons of a scene's walkable area
// and the way points inside it.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TWaySystem : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TWaySystem)
};
