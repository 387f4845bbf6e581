// TButton: the kind of the Buttons table: one element of an interface (a command, an item slot
// or another control); its enabling condition, command tests and texts.
#pragma once

#include "data/ObjectKind.h"

class TButton : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TButton)

    // The values of ButtonType: what the engine makes of the button.
    enum EButtonType
    {
        eButtonPlaceholder = 0, // a slot showing one of a character's items
        eButtonScrollUp = 1,
        eButtonScrollDown = 2,
        eButtonCommand = 3,
        eButtonActionArea = 4,
        eButtonCommandGroup = 5,
        eButtonCommandInGroup = 6,
    };

    // Owns a name text and an active and an inactive Sprites object; type 0, use 2.
    static void OnCreate(const TBrelloquinObject& button);
};
