// TCharacter: the kind of the Characters table: a person of the game with its game data and
// savegame state; gives and takes items and lists all characters for the console.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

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

    // Gives the item; false when the character holds it already. With scrollInventory, the
    // character's item interface scrolls so that the last item is on the visible page.
    bool AddItem(const TBrelloquinObject& item, bool scrollInventory) const;
    // Gives every item of the list the character does not hold yet.
    void AddItems(const TObjectList& items) const;
    // Takes the item away; false when the character does not hold it.
    bool RemoveItem(const TBrelloquinObject& item) const;

    // Appends the console listing of all characters of the game.
    static void ListAll(wxArrayString& lines, const TBrelloquin& game);
};
