// TPointObject: the kind of the Points table: the way points of a way system with their
// position, scale and neighbours.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TPointObject : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TPointObject)
};
