// TAnimationFrame: the kind of the AnimationFrames table: the per-frame data of an animation
// (frame index, a sound with volume and balance, an action).
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TAnimationFrame : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TAnimationFrame)

    static void OnCreate(const TBrelloquinObject& frame);
};
