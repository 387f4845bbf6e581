// TActionArea: the kind of the ActionAreas table: a polygon of a scene with the area actions
// that run when a character enters it.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TActionArea : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TActionArea)
};
