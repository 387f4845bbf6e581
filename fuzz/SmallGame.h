// SmallGame: a new game with a few objects of each kind that a savegame names (characters with
// outfits, values and conditions, scenes with objects, an interface, a dialog with a part) and an
// active text, for reading savegames over it.
#pragma once

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"

namespace SmallGame {

inline TBrelloquinObject Create(TBrelloquinGame& game, int tableId, const TBrelloquinObject& parent, int fieldId,
                                const wxString& name)
{
    TBrelloquinObject object;
    game.CreateObject(object, tableId, parent, fieldId);
    object.SetName(name);
    return object;
}

// The game is new (as constructed); the objects are added to it.
inline void Populate(TBrelloquinGame& game)
{
    TBrelloquinObject root;
    game.GetGameObject(root);
    for (const char* name : {"hero", "friend"}) {
        const TBrelloquinObject character = Create(game, eCharacters, root, XN_GameCharacterLinks, name);
        Create(game, eOutfits, character, XN_CharacterOutfits, wxString(name) + " outfit");
        Create(game, eValues, character, XN_CharacterValues, wxString(name) + " value");
        Create(game, eConditions, character, XN_CharacterConditions, wxString(name) + " condition");
        Create(game, eInterfaces, character, XN_CharacterInterfaces, wxString(name) + " interface");
        const TBrelloquinObject dialog = Create(game, eDialogs, character, XN_CharacterDialogs, "dialog");
        Create(game, eDialogParts, dialog, XN_DialogDialogParts, "part");
    }
    TBrelloquinObject firstScene;
    for (const char* name : {"hall", "cellar"}) {
        const TBrelloquinObject scene = Create(game, eScenes, root, XN_GameSceneLinks, name);
        if (firstScene.IsEmpty())
            firstScene = scene;
        const TBrelloquinObject object = Create(game, eObjects, scene, XN_SceneObjects, wxString(name) + " door");
        Create(game, eValues, scene, XN_SceneValues, wxString(name) + " value");
        Create(game, eConditions, object, XN_ObjectConditions, wxString(name) + " condition");
    }
    TBrelloquinObject text;
    game.CreateSaveGameObject(text, eActiveTexts, firstScene);
}

} // namespace SmallGame
