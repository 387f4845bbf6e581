// TPlayerGame: the game object's fields turned into engine operations (TPlayerEngine::DeriveFromGame).
#include "engine/shell/TPlayerGame.h"

#include "data/files/GameXMLNames.h"
#include "data/files/XMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/TBrelloquinGame.h"

#include <wx/log.h>

namespace {

// The followed link fields of the game object and the table each must link into.
struct TLinkField
{
    int fieldId;
    int tableId;
};
constexpr TLinkField kLinkFields[] = {
    {XN_GameStandardLanguage, eLanguages}, {XN_GameCurrentCharacter, eCharacters},
    {XN_GameCurrentScene, eScenes},        {XN_GameActiveCommand, eButtons},
    {XN_GameScrollCharacter, eCharacters},
};

// A link of the wrong table is put back to the object it replaced (previous, when the notification
// names it) with one warning; true when it was refused.
bool RefuseWrongTable(const TBrelloquinObject& gameObject, int fieldId, const TBrelloquinObject* previous)
{
    for (const TLinkField& field : kLinkFields) {
        if (field.fieldId != fieldId)
            continue;
        const TBrelloquinObject& link = gameObject.GetLink(fieldId);
        if (link.IsEmpty() || link.GetId().fTableId == field.tableId)
            return false;
        wxLogWarning("The game's %s cannot link \"%s\" of another table; the link is refused.", GetXMLName(fieldId),
                     link.GetName());
        if (previous && !previous->IsEmpty())
            gameObject.SetLink(fieldId, *previous, false);
        else
            gameObject.ClearLink(fieldId, false);
        return true;
    }
    return false;
}

} // namespace

TPlayerGame::~TPlayerGame()
{
    if (!fGame)
        return;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    gameObject.RemoveObserver(this);
}

void TPlayerGame::RegisterGameListener()
{
    if (!fGame)
        return;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    gameObject.AddObserver(this, TFieldListener::kFieldChanged);
}

void TPlayerGame::OnFieldChanged(int, int fieldId, const TBrelloquinObject* extra)
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    if (RefuseWrongTable(gameObject, fieldId, extra))
        return;
    DeriveFromGame(fieldId, false);
}
