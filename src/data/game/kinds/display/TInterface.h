// TInterface: the kind of the Interfaces table: a panel of buttons shown over the scene; its
// sprite size and the cycling of its active command.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TInterface : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TInterface)

    // Displacement and scroll step 1, visible, of the game's first interface class.
    static void OnCreate(const TBrelloquinObject& interface);
    // Fully visible, items scrolled to the top.
    static void OnAfterRead(const TBrelloquinObject& interface);

    // Size of the cutting rectangle of InterfaceSprite.
    int GetSpriteWidth() const;
    int GetSpriteHeight() const;
    // Makes the next enabled command button after the active one (wrapping round) active; no
    // change when the active command is not one of the buttons or no other one qualifies.
    void SelectNextCommand() const;
};
