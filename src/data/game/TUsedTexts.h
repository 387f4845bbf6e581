// TUsedTexts: lists the objects of a table like the database does, except for texts, which are
// listed in the order the game uses them: scenes, items, comment sets, characters, global
// actions, buttons and interfaces.
#pragma once

class TBrelloquin;
class TObjectList;

class TUsedTexts
{
public:
    // Appends to out (which is not emptied first).
    static void GetUsedObjects(const TBrelloquin& game, int tableId, TObjectList& out, bool sortByOrder);
};
