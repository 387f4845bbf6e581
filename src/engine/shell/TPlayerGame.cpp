// TPlayerGame: the game object's fields turned into engine operations.
#include "engine/shell/TPlayerGame.h"

#include "data/files/GameXMLNames.h"
#include "data/files/XMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/display/TButton.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TCursorManager.h"
#include "engine/shell/TMainLoop.h"

#include <wx/log.h>

namespace {

constexpr int kFieldChanged = 1;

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
    gameObject.AddObserver(this, kFieldChanged);
}

void TPlayerGame::OnFieldChanged(int, int fieldId, const TBrelloquinObject* extra)
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    if (RefuseWrongTable(gameObject, fieldId, extra))
        return;
    TSceneRuntime& scene = *GetScene();
    switch (fieldId)
    {
    case XN_GameScrollSpeed:
        fScrollSpeed = static_cast<float>(gameObject.GetInt(XN_GameScrollSpeed)) / 1000.0f;
        break;
    case XN_GameStandardLanguage:
        TText::SetCurrentLanguage(gameObject.GetLink(XN_GameStandardLanguage));
        break;
    case XN_GameHoldTime:
        TMainLoop::SetHoldTime(gameObject.GetInt(XN_GameHoldTime));
        break;
    case XN_GameCurrentCharacter:
        SetCurrentCharacter(gameObject.GetLink(XN_GameCurrentCharacter), true, TBrelloquinObject());
        break;
    case XN_GameCurrentScene:
        scene.EnterScene(gameObject.GetLink(XN_GameCurrentScene), true);
        break;
    case XN_GameScrollPosition:
    {
        const wxPoint position = gameObject.GetPoint(XN_GameScrollPosition);
        scene.SetScrollX(static_cast<float>(position.x));
        scene.SetScrollY(static_cast<float>(position.y));
        break;
    }
    case XN_GameScrollToPoint:
        // The scrolling of every frame moves the view towards the point while GameScrollTo is set.
        gameObject.SetBool(XN_GameScrollTo, true, false);
        if (fCurrentView)
            fCurrentView->SetScrollOnEdges(false);
        break;
    case XN_GameCurrentText:
    case XN_GameHideCursor:
        if (fCursorManager)
            fCursorManager->SetVisible(gameObject.GetLink(XN_GameCurrentText).IsEmpty() &&
                                       !gameObject.GetBool(XN_GameHideCursor));
        break;
    case XN_GameSavedObject:
        fCommandState.LoadSavedObject();
        break;
    case XN_GameActiveCommand:
    {
        // The interface that owns the command shows it as its active one.
        const TButton command(gameObject.GetLink(XN_GameActiveCommand));
        if (TBrelloquinObject owner; command.GetInterface(owner))
            owner.SetLink(XN_InterfaceActiveCommand, command, true);
        break;
    }
    case XN_GameScrollCharacter:
    {
        const TBrelloquinObject character = gameObject.GetLink(XN_GameScrollCharacter);
        SetScrollCharacter(GetCharacterOrCurrent(character));
        KeepCharacterInView(character);
        break;
    }
    case XN_GameQuake:
    case XN_GameQuakeForce:
    case XN_GameQuakeSpeed:
        if (gameObject.GetBool(XN_GameQuake))
            StartQuake(gameObject.GetInt(XN_GameQuakeForce), gameObject.GetInt(XN_GameQuakeSpeed));
        else
            StopQuake();
        break;
    default:
        break;
    }
}
