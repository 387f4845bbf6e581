// GameTestDatabase: the game database for the loading and upgrade tests, with the schema
// registered anew (other tests register schemas of their own) and helpers to make objects.
#pragma once

#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TBrelloquinGame.h"
#include "data/TObjectList.h"

namespace gametest {

class TGameTestDatabase : public TBrelloquinGame
{
public:
    TGameTestDatabase()
    {
        RegisterSchema(kCurrentVersion, kCurrentVersion);
        InitNewGame();
    }

    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        GetGameObject(game);
        return game;
    }
    // A new object of the table owned by parent's field, named when a name is given.
    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId, const wxString& name = {})
    {
        TBrelloquinObject object;
        CreateObject(object, tableId, parent, fieldId);
        if (!name.empty())
            object.SetName(name);
        return object;
    }
};

} // namespace gametest
