// TPlayerEngine: the run-time state of a new game (scene, action areas, characters, fonts, key
// bindings, definition scripts), its first scene and start action, and the current character.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/story/TScript.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TActionAreaRuntime.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TConsoleService.h"
#include "engine/shell/TScriptService.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/sound/TMixerSoundSystem.h"

namespace {

// A start object's direction of -1 means "any": the character then faces the player.
constexpr int kNoDirection = -1;
constexpr int kFacingDown = 270;

} // namespace

// Only the game object's fields are written here, each with false, so a game listener, if one is
// registered, gets no notification and re-derives nothing; the scene itself goes straight to
// fScene just above. CreateCharacters comes after fCurrentCharacter is reset to null and may set
// it again, so the interface steps that follow see the first character, or none when the game
// names none.
void TPlayerEngine::InitRuntime()
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    const TBrelloquinObject firstScene = gameObject.GetLink(XN_GameFirstScene);
    fScene->SetSceneObject(firstScene);
    gameObject.SetLink(XN_GameCurrentScene, firstScene, false);
    gameObject.SetBool(XN_GameScrollCenterCharacter, true, false);
    gameObject.SetBool(XN_GameScrollTo, false, false);
    gameObject.SetPoint(XN_GameScrollPosition, wxPoint(0, 0), false);
    gameObject.SetInt(XN_GameScrollDirectionHorizontal, 0, false);
    gameObject.SetInt(XN_GameScrollDirectionVertical, 0, false);

    fCurrentView = fScene.get();
    fCurrentCharacter = nullptr;
    fLastHoveredPoint = wxPoint(-1, -1);

    BuildActionAreas(*fGame);
    CreateCharacters();
    BuildInterfaces();
    UpdateAllCharacterInterfaces();
    RebuildActiveInterfaces();
    AdoptInterfaceCommand();
    BuildFonts();
    BuildKeyBindings();
    RunDefinitionScripts();
    if (TConsoleService* console = TConsoleService::Get())
        console->UpdateLayout();
}

// Each character starts in the scene that is the parent of its start object, at that object's
// position and direction; a character for which TRuntimeCharacterBase::Create gives null is left
// out of fCharacters.
void TPlayerEngine::CreateCharacters()
{
    TObjectList characters;
    fGame->GetObjects(eCharacters, characters, false);
    for (const auto& character : characters)
    {
        const TBrelloquinObject& start = character->GetLink(XN_CharacterStartObject);
        TBrelloquinObject scene;
        start.GetParent(scene);
        std::unique_ptr<TRuntimeCharacterBase> runtime = TRuntimeCharacterBase::Create(*character, scene);
        if (!runtime)
            continue;
        const wxPoint position = start.GetPoint(XN_ObjectPosition);
        int direction = start.GetInt(XN_ObjectDirection);
        // A start object left at "any" gets this direction instead: -1 becomes kFacingDown.
        if (direction == kNoDirection)
            direction = kFacingDown;
        runtime->Activate();
        runtime->SetScene(scene, position, direction);
        // After release, fCharacters holds the only pointer to the runtime; the unique_ptr no
        // longer deletes it.
        fCharacters.push_back(runtime.release());
    }

    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    // FindCharacter gives null for an empty GameFirstCharacter link, or for a character whose
    // runtime was not created. The game then starts with no current character, and the current,
    // scroll and command fields stay as they were.
    if (TRuntimeCharacterBase* first = FindCharacter(gameObject.GetLink(XN_GameFirstCharacter)))
    {
        fCurrentCharacter = first;
        fScrollCharacter = first;
        gameObject.SetLink(XN_GameCurrentCharacter, *first, false);
        gameObject.SetLink(XN_GameScrollCharacter, *first, false);
        // The game's active command starts as the first character's own active command.
        gameObject.SetLink(XN_GameActiveCommand, first->GetLink(XN_CharacterActiveCommand), false);
    }
    RefreshHover();
}

void TPlayerEngine::BuildFonts()
{
    if (!fFontList)
        return;
    TObjectList fonts;
    fGame->GetObjects(eFonts, fonts, true);
    fFontList->Build(fonts);
}

// Only links of the definition type run, in the order GetSortedLinks gives; empty links are
// skipped.
void TPlayerEngine::RunDefinitionScripts()
{
    TScriptService* scripts = TScriptService::Get();
    if (!scripts)
        return;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    TObjectList links;
    gameObject.GetSortedLinks(XN_GameScriptLinks, links);
    for (const auto& script : links)
    {
        if (script->IsEmpty() || script->GetInt(XN_ScriptType) != TScript::eScriptTypeDefinition)
            continue;
        wxString text = script->GetString(XN_ScriptScript);
        // Line breaks are stored as "<br/>": "a = 1<br/>b = 2" reaches the service as two lines.
        text.Replace("<br/>", "\n");
        // A failing script is logged by the service; the game starts without it.
        scripts->RunString(text);
    }
}

// Sounds stop even when there is no scene to enter; an empty scene object leaves the scene runtime
// untouched.
void TPlayerEngine::RestartScene()
{
    if (fSoundSystem)
        fSoundSystem->StopAll();
    const TBrelloquinObject scene = fScene->GetSceneObject();
    if (!scene.IsEmpty())
        fScene->EnterScene(scene, false);
}

// Without the action service, or with an empty GameStartAction link, the game starts with no
// action.
void TPlayerEngine::RunStartAction()
{
    TActionService* actions = TActionService::Get();
    if (!actions)
        return;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    const TBrelloquinObject& start = gameObject.GetLink(XN_GameStartAction);
    if (start.IsEmpty())
        return;
    actions->StartAction(start);
    actions->RunAllActions();
}

// GetCharacter falls back to the current character when the one given has no runtime. The loop
// only confirms that the target is one of fCharacters, so a null target matches none and nothing
// changes.
void TPlayerEngine::SetCurrentCharacter(const TBrelloquinObject& character, bool fade, const TBrelloquinObject& scene)
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    const bool alreadyCurrent = fCurrentCharacter && *fCurrentCharacter == character;
    bool changed = false;
    if (!alreadyCurrent)
    {
        TRuntimeCharacterBase* target = GetCharacter(character);
        for (TRuntimeCharacterBase* candidate : fCharacters)
        {
            if (candidate != target)
                continue;
            // The old character's interfaces stop reacting.
            DeactivateOwnedInterfaces();
            changed = true;
            // Both the character left and the one taken get a new random delay.
            if (fCurrentCharacter)
                fCurrentCharacter->NewRandomDelay();
            fCurrentCharacter = target;
            fScrollCharacter = target;
            gameObject.SetLink(XN_GameCurrentCharacter, *target, false);
            gameObject.SetLink(XN_GameScrollCharacter, *target, false);
            target->NewRandomDelay();
            ResetCommand();
            break;
        }
    }
    // Interfaces are rebuilt only on a real change; calling this again for the current character
    // just places it.
    if (changed)
    {
        RebuildActiveInterfaces();
        AdoptInterfaceCommand();
    }

    TBrelloquinObject enter = scene;
    // Without a current character there is no scene to go to unless one is given.
    if (enter.IsEmpty() && fCurrentCharacter)
        enter = fCurrentCharacter->GetLink(XN_CharacterScene);
    // A scene given by the caller wins over the character's own. Entering happens only when that
    // scene differs from the one shown; otherwise the interfaces are laid out and the view is kept
    // on the character, with no scene change.
    if (!enter.IsEmpty() && enter != fScene->GetSceneObject())
    {
        fScene->EnterScene(enter, fade);
    }
    else
    {
        LayoutInterfaces(false, nullptr);
        KeepCharacterInView(character);
    }
    RefreshHover();
}

// An empty or unknown character gives the current one, which may itself be null.
TRuntimeCharacterBase* TPlayerEngine::GetCharacter(const TBrelloquinObject& character) const
{
    if (TRuntimeCharacterBase* found = FindCharacter(character))
        return found;
    return fCurrentCharacter;
}

TRuntimeCharacterBase* TPlayerEngine::GetCharacterOrCurrent(const TBrelloquinObject& character) const
{
    return GetCharacter(character);
}

// The match uses the runtime's comparison with the game object; an empty object returns null
// without scanning.
TRuntimeCharacterBase* TPlayerEngine::FindCharacter(const TBrelloquinObject& character) const
{
    if (character.IsEmpty())
        return nullptr;
    for (TRuntimeCharacterBase* runtime : fCharacters)
        if (*runtime == character)
            return runtime;
    return nullptr;
}
