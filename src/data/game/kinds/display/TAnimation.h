// TAnimation: the kind of the Animations table: a sequence of sprites with pause, loops,
// position, centre, end action and per-frame properties; mirrors its frames.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TAnimation : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TAnimation)

    // Plays once, 20 per frame, at (0, 0).
    static void OnCreate(const TBrelloquinObject& animation);

    // Sets the mirrored flag of every frame; mirroring also flips the frames and the centre
    // horizontally within the frames' width. Unmirroring moves nothing back.
    void SetMirrored(bool mirrored) const;
};
