// TValue: the object kind of table Values: a stored integer (and string) that actions read, set,
// compare and randomise.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

#include <wx/arrstr.h>

class TBrelloquin;

class TValue : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TValue)

    // ValueInt := a number from minimum to maximum drawn from the game's generator (observers are
    // told). A maximum below the minimum leaves the value as it is.
    void SetRandomValue(int minimum, int maximum) const;

    // Appends the console listing of all values of the game.
    static void ListAll(wxArrayString& lines, const TBrelloquin& game);
};
