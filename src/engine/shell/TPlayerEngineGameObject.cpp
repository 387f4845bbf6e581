// TPlayerEngine: what the engine derives from the game object's fields, in one place. The game
// listener (TPlayerGame) derives the field that changed; a savegame restore derives every field
// of the game object as read, so that nothing the game object says is forgotten after a restore.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/display/TButton.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TCursorManager.h"

namespace {

// The fields a restore derives, in this order: the scene is entered before the saved object is
// looked up in it and before the scroll character, the language and the cursor follow.
constexpr int kRestoredFields[] = {
    XN_GameScrollSpeed,     XN_GameHoldTime,         XN_GameCurrentScene, XN_GameSavedObject, XN_GameActiveCommand,
    XN_GameScrollCharacter, XN_GameStandardLanguage, XN_GameQuake,        XN_GameCurrentText,
};

} // namespace

void TPlayerEngine::DeriveFromGame(int fieldId, bool restoring)
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    switch (fieldId)
    {
    case XN_GameScrollSpeed:
        fScrollSpeed = static_cast<float>(gameObject.GetInt(XN_GameScrollSpeed)) / 1000.0f;
        break;
    case XN_GameStandardLanguage:
    {
        // The game writing its language while it runs chooses it, as the player did at start-up;
        // a restore keeps the language chosen over the one the savegame was written in.
        if (!restoring && !gameObject.GetLink(XN_GameStandardLanguage).IsEmpty())
            fChosenLanguage = gameObject.GetLink(XN_GameStandardLanguage);
        const TBrelloquinObject shown = LanguageShown();
        TText::SetCurrentLanguage(shown);
        // The field says the language shown, for the game's scripts to read and the next savegame
        // to record; without notification, since that would make it a choice.
        if (!shown.IsEmpty() && gameObject.GetLink(XN_GameStandardLanguage) != shown)
            gameObject.SetLink(XN_GameStandardLanguage, shown, false);
        break;
    }
    case XN_GameHoldTime:
        fHoldTime = gameObject.GetInt(XN_GameHoldTime);
        break;
    case XN_GameCurrentCharacter:
        // A restore takes the character as it was: its scene is entered with the others below.
        if (!restoring)
            SetCurrentCharacter(gameObject.GetLink(XN_GameCurrentCharacter), true, TBrelloquinObject());
        else if (TRuntimeCharacterBase* current = FindCharacter(gameObject.GetLink(XN_GameCurrentCharacter)))
            fCurrentCharacter = current;
        break;
    case XN_GameCurrentScene:
    {
        const TBrelloquinObject scene = gameObject.GetLink(XN_GameCurrentScene);
        if (!restoring)
        {
            fScene->EnterScene(scene, true);
            break;
        }
        // The saved scroll position, without fade; entering resets the command, which forgets the
        // saved object: it is set again for the command state to take up.
        const TBrelloquinObject savedObject = gameObject.GetLink(XN_GameSavedObject);
        fScene->SetMenuScrollPosition(gameObject.GetPoint(XN_GameScrollPosition));
        fScene->EnterScene(scene, false);
        gameObject.SetLink(XN_GameSavedObject, savedObject, false);
        if (gameObject.GetBool(XN_GameScrollTo))
            fScene->SetScrollOnEdges(false);
        else if (!scene.IsEmpty())
            fScene->SetScrollOnEdges(scene.GetBool(XN_SceneScrollOnEdges));
        break;
    }
    case XN_GameScrollPosition:
    {
        const wxPoint position = gameObject.GetPoint(XN_GameScrollPosition);
        fScene->SetScrollX(static_cast<float>(position.x));
        fScene->SetScrollY(static_cast<float>(position.y));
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
        // A restore keeps the view where it was saved.
        if (!restoring)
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

void TPlayerEngine::DeriveRestoredGame()
{
    for (const int fieldId : kRestoredFields)
        DeriveFromGame(fieldId, true);
}
