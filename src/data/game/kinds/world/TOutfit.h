// TOutfit: the kind of the Outfits table: one look of a character with its walking, talking,
// random, standing and other animations and its walking speed.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TOutfit : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TOutfit)

    // Speed 350 and four walking and four standing animations, one per direction.
    static void OnCreate(const TBrelloquinObject& outfit);
};
