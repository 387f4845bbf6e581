// KindTestGame: a new game for the object-kind tests, with helpers to make objects. It registers
// the game schema first, since other test databases of the process share the field registry.
#pragma once

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TAction.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/game/kinds/world/TActiveActionObject.h"
#include "data/game/kinds/world/TActiveText.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/story/TCondition.h"
#include "data/game/kinds/core/TGame.h"
#include "data/game/kinds/core/TLanguage.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/core/TTextLanguage.h"
#include "data/game/kinds/core/TValue.h"

namespace kindtest {

// Puts the game schema in place before the game's own constructor makes its new game with it:
// another test database of the process may have registered its own schema since.
struct TGameSchemaFirst
{
    TGameSchemaFirst()
    {
        CreateXMLNames();
        TBrelloquinGame::RegisterGameSchema(TBrelloquinGame::kCurrentVersion, TBrelloquinGame::kCurrentVersion);
    }
};

class TKindTestGame : private TGameSchemaFirst, public TBrelloquinGame
{
public:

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
