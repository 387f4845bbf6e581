// KindTestGame: a new game for the object-kind tests, with helpers to make objects. It registers
// the game schema again, since other test databases of the process share the field registry.
#pragma once

#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TAction.h"
#include "data/TActionPart.h"
#include "data/TActiveActionObject.h"
#include "data/TActiveText.h"
#include "data/TBrelloquinGame.h"
#include "data/TCondition.h"
#include "data/TGame.h"
#include "data/TLanguage.h"
#include "data/TObjectList.h"
#include "data/TText.h"
#include "data/TTextLanguage.h"
#include "data/TValue.h"

namespace kindtest {

class TKindTestGame : public TBrelloquinGame
{
public:
    TKindTestGame()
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

} // namespace kindtest
