// TCursor: the kind of the Cursors table: a mouse cursor with an animation for its active and
// one for its inactive state (older data: two sprite lists and a hotspot).
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TCursor : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TCursor)

    // Owns a new animation per state.
    static void OnCreate(const TBrelloquinObject& cursor);
};
