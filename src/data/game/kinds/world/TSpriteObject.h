// TSpriteObject: the kind of the Sprites table: an object holding one sprite value, the picture
// of a scene object or a button.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

#include <wx/gdicmn.h>

class TSpriteObject : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TSpriteObject)

    // Moves the sprite of SpriteSprite; its scale and every other member stay.
    void SetPosition(const wxPoint& position) const;
};
