// TCharacter: the kind of the Characters table: a person of the game with its game data and
// savegame state; gives and takes items and lists all characters for the console.
#pragma once

#include "data/ObjectKind.h"

#include <wx/arrstr.h>

class TBrelloquin;
class TObjectList;

class TCharacter : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TCharacter)

    // Owns a name text and one outfit, which is its current outfit.
    static void OnCreate(const TBrelloquinObject& character);
    // Active and fully visible, facing direction 0, following nobody.
    static void OnAfterRead(const TBrelloquinObject& character);
};
