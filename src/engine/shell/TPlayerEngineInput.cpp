// TPlayerEngine: input dispatch. Clicks, the pointer, holds and keys become game behaviour: the
// game's own mouse actions, the right-click command switch, walking the current character to a
// clicked point, events for the object under the pointer, key bindings and cutscene skipping.
// Every operation reads the game object when it runs, so a changed game field counts at once.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/display/TInterface.h"
#include "data/model/TObjectList.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TConsoleService.h"
#include "engine/shell/TCursorManager.h"

#include <cstdint>

namespace {

// Click kinds of OnClick.
enum
{
    eClickLeft = 0,
    eClickRight = 1,
    eClickDouble = 3,
    eClickAfterHold = 4,
};

// Values of the game's mouse-handling fields (GameLeftMouseClick and its siblings).
enum
{
    eActivateStandardCommand = 1, // GameRightMouseClick only
    eActivateNextCommand = 2,     // GameRightMouseClick only
    eGameActionInstead = 3,       // the game's action replaces the normal handling
    eGameActionThenNormal = 4,    // the game's action, then the normal handling
};

// Values of GameDisableInteractionDuringAnim.
enum
{
    eDisableInteractionCharacterAnim = 1,
    eDisableInteractionAlways = 2,
};

constexpr int kEscapeKey = 27;
// The action-part command that skips the current text.
// A key release is its key's values plus this.
constexpr int kKeyReleaseOffset = 10000;

// What a key event is matched with: its character, else its key code. In 32 bits: a release value
// must not wrap round onto another key's.
int KeyValue(uint16_t character, int keyCode)
{
    return character != 0 ? int{character} : keyCode;
}

// An empty action is passed on as well: the action service reports it.
void StartAction(const TBrelloquinObject& action)
{
    if (TActionService* actions = TActionService::Get())
        actions->StartAction(action);
}

// The first binding of the key; later bindings of the same key are never used.
const TKeyBinding* FindKeyBinding(const std::vector<TKeyBinding>& bindings, int key)
{
    for (const TKeyBinding& binding : bindings)
        if (binding.key == key)
            return &binding;
    return nullptr;
}

bool PartsSkipText(const TBrelloquinObject& action)
{
    TObjectList parts;
    action.GetLinks(XN_ActionActionParts, false, parts);
    for (const auto& part : parts)
        if (part->GetInt(XN_ActionPartCommand) == TActionPart::eCommandSkipText)
            return true;
    return false;
}

// Walks the character to a window point of the scene shown; only a character of that scene can.
void WalkTo(TRuntimeCharacterBase* character, TSceneRuntime& scene, const wxPoint& point)
{
    const TBrelloquinObject& shown = scene.GetSceneObject();
    if (!character || shown.IsEmpty() || character->GetLink(XN_CharacterScene) != shown)
        return;
    wxPoint scenePoint;
    scene.ViewToScene(scenePoint, point);
    // The character walks in its own reaction to the change.
    character->SetPoint(XN_CharacterDestination, scenePoint, true);
}

// The interface that owns the game's active command; empty for a command outside an interface.
TInterface CommandInterface(const TBrelloquinObject& game)
{
    TBrelloquinObject interface;
    if (!TButton(game.GetLink(XN_GameActiveCommand)).GetInterface(interface))
        return TInterface();
    return TInterface(interface);
}

} // namespace

void TPlayerEngineBase::OnKeyUp(uint16_t character, int keyCode, int modifiers)
{
    const int releasedCharacter = character != 0 ? character + kKeyReleaseOffset : 0;
    // A character whose release value does not fit 16 bits travels as the key code without a
    // character: OnKey then matches the full value, not a wrapped one that may be another key's.
    if (releasedCharacter > UINT16_MAX)
    {
        OnKey(0, releasedCharacter, modifiers);
        return;
    }
    OnKey(static_cast<uint16_t>(releasedCharacter), keyCode != 0 ? keyCode + kKeyReleaseOffset : 0, modifiers);
}

void TPlayerEngine::OnButtonDown(const wxPoint&, int)
{
    // A press does nothing by itself: its release is the click.
}

void TPlayerEngine::OnMouseMove(const wxPoint& point)
{
    if (!fCursorManager)
        return;
    fCursorManager->SetMousePosition(point.x, point.y);
    if (!fCursorManager->IsVisible())
        return;
    if (fDialog.IsShown())
    {
        fDialog.OnMouseMove(point);
        return;
    }
    fLastHoveredPoint = point;
    UpdateInterfaceHover(point);
}

void TPlayerEngine::OnClick(const wxPoint& point, int kind)
{
    // While the cursor is hidden the player does not act in the scene: a click at most skips a text.
    if (!fCursorManager || !fCursorManager->IsVisible())
    {
        SkipText();
        return;
    }
    if (fDialog.IsShown())
    {
        fDialog.OnClick();
        return;
    }

    TBrelloquinObject game;
    fGame->GetGameObject(game);
    if (TRuntimeCharacterBase* character = GetCurrentCharacter())
    {
        const int state = character->GetInt(XN_CharacterAnimState);
        switch (game.GetInt(XN_GameDisableInteractionDuringAnim))
        {
        case eDisableInteractionCharacterAnim:
            if (state == TRuntimeCharacterBase::eGameAnimation)
                return;
            break;
        case eDisableInteractionAlways:
            if (state == TRuntimeCharacterBase::eGameAnimation || state == TRuntimeCharacterBase::eRandomAnimation)
                return;
            break;
        default:
            break;
        }
    }

    switch (kind)
    {
    case eClickLeft:
        if (game.GetInt(XN_GameLeftMouseClick) == eGameActionThenNormal)
            StartAction(game.GetLink(XN_GameLeftClickAction));
        break;
    case eClickRight:
        // A right click with an item at the pointer only puts the item away.
        if (fCursorManager->HasItem())
        {
            fCommandState.ClearItem(true);
            return;
        }
        if (HandleRightClick())
            return;
        break;
    case eClickDouble:
    {
        const int mode = game.GetInt(XN_GameLeftMouseDblClick);
        if (mode == eGameActionInstead || mode == eGameActionThenNormal)
            StartAction(game.GetLink(XN_GameLeftDblClickAction));
        if (mode == eGameActionInstead)
            return;
        break;
    }
    case eClickAfterHold:
    {
        const int mode = game.GetInt(XN_GameLeftMouseHold);
        const TBrelloquinObject& action = game.GetLink(XN_GameLeftHoldAction);
        if ((mode == eGameActionInstead || mode == eGameActionThenNormal) && !action.IsEmpty())
            StartAction(action);
        if (mode == eGameActionInstead)
            return;
        break;
    }
    default:
        break;
    }

    // In a menu a click (not a right one) chooses the savegame slot under the pointer.
    if (fScene->IsMenuActive() && kind != eClickRight)
        fScene->SelectSlotAt(point);

    // Empty ground: the character walks there, and the click is still an event (for no object).
    // A click on an interface never walks.
    const bool onInterface = !fHoveredInterfaces.empty();
    if (fCommandState.HasNoObject() && !onInterface)
        WalkTo(GetCurrentCharacter(), *fScene, point);
    if (!onInterface && fCommandState.ClickWalks())
        WalkTo(GetCurrentCharacter(), *fScene, point);
    else
        fCommandState.SendEvent(ClickKindToEventKind(kind));
}

bool TPlayerEngine::HandleRightClick()
{
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    switch (game.GetInt(XN_GameRightMouseClick))
    {
    case eActivateStandardCommand:
        if (!fScene->IsMenuActive())
        {
            const TInterface owner = CommandInterface(game);
            if (!owner.IsEmpty())
                owner.SetLink(XN_InterfaceActiveCommand, owner.GetLink(XN_InterfaceStandardCommand), true);
        }
        return true;
    case eActivateNextCommand:
        if (!fScene->IsMenuActive())
            CommandInterface(game).SelectNextCommand();
        return true;
    case eGameActionInstead:
        StartAction(game.GetLink(XN_GameRightClickAction));
        return true;
    case eGameActionThenNormal:
        StartAction(game.GetLink(XN_GameRightClickAction));
        return false;
    default:
        return false;
    }
}

void TPlayerEngine::OnHold(const wxPoint&)
{
    if (!fCursorManager || !fCursorManager->IsVisible())
        return;
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    if (game.GetInt(XN_GameLeftMouseHolding) == eGameActionThenNormal)
        StartAction(game.GetLink(XN_GameLeftHoldingAction));
}

void TPlayerEngine::OnKey(uint16_t character, int keyCode, int modifiers)
{
    // The debug console sees every key first.
    if (TConsoleService* console = TConsoleService::Get(); console && console->HandleKey(character, keyCode, modifiers))
        return;

    TBrelloquinObject game;
    fGame->GetGameObject(game);
    const bool cutscene = !game.GetLink(XN_GameCutsceneAction).IsEmpty();
    if (cutscene && keyCode == kEscapeKey)
    {
        if (TActionService* actions = TActionService::Get())
            actions->SkipCutscene();
        return;
    }
    // During a cutscene or while the cursor is hidden the player does not act: at most, where
    // the game allows it, a binding that skips the active current text starts.
    if (cutscene || game.GetBool(XN_GameHideCursor))
    {
        if (!game.GetBool(XN_GameAlwaysAllowSkipText))
            return;
        const TKeyBinding* binding = FindKeyBinding(fKeyBindings, KeyValue(character, keyCode));
        if (binding && binding->skipsText && fCurrentText && fCurrentText->IsActive())
            StartAction(binding->action);
        return;
    }
    RunKeyBinding(character, keyCode, modifiers);
}

void TPlayerEngine::RunKeyBinding(uint16_t character, int keyCode, int)
{
    const TKeyBinding* binding = FindKeyBinding(fKeyBindings, KeyValue(character, keyCode));
    if (!binding)
        return;
    if (binding->skipsText)
    {
        StartAction(binding->action);
        return;
    }
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    const bool dialogAllows = !fDialog.IsShown() || game.GetBool(XN_GameExecuteActionsDuringDialog);
    if (dialogAllows && !(fCurrentText && fCurrentText->IsActive()))
        StartAction(binding->action);
}

void TPlayerEngine::BuildKeyBindings()
{
    fKeyBindings.clear();
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    TObjectList actions;
    game.GetLinks(XN_GameActions, false, actions);
    for (const auto& action : actions)
    {
        TKeyBinding binding;
        binding.key = action->GetInt(XN_ActionExecutionType);
        binding.skipsText = PartsSkipText(*action);
        binding.action = *action;
        fKeyBindings.push_back(binding);
    }
}

void TPlayerEngine::RefreshHover()
{
    if (fLastHoveredPoint != wxPoint(-1, -1))
        OnMouseMove(fLastHoveredPoint);
}
