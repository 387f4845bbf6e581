// TLoading: the kind of the Loadings table: the game's loading screen (music, picture and
// progress picture).
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TLoading : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TLoading)
};
