// ActionPartStateCommands: the action-part commands that set the cursor and what the game hides,
// the fade between scenes, the command state's saved object and item, and give and take items.
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/world/TCharacter.h"
#include "data/model/TObjectList.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TSceneRuntime.h"

namespace actionpart {

namespace {

// The character link (checked), or the game's current character when it is empty.
TBrelloquinObject CharacterOrGameCurrent(const TActionCall& call, const TBrelloquinObject& character)
{
    // The checked link is used when it is present. An empty link falls back to the game's current
    // character, which is not checked.
    if (!character.IsEmpty())
        return Checked(call, character, eCharacters);
    return call.game.GetLink(XN_GameCurrentCharacter);
}

} // namespace

// The cursor is chosen in this order: the part's cursor, then the menu scene's cursor while a menu
// is active, then the game's active command with false as the second argument. If none of these
// exists, the cursor is left as it is.
void SetCursor(TActionCall& call)
{
    TSceneHost* host = TSceneHost::Get();
    if (!host)
        return;
    const TBrelloquinObject cursor = Checked(call, Link(call), eCursors);
    if (!cursor.IsEmpty()) {
        host->SetCursor(cursor.GetId().fObjectId, true);
        return;
    }
    if (TSceneRuntime* scene = Scene(); scene && scene->IsMenuActive()) {
        const TBrelloquinObject& sceneCursor = scene->GetSceneObject().GetLink(XN_SceneCursor);
        host->SetCursor(sceneCursor.GetId().fObjectId, true);
        return;
    }
    const TBrelloquinObject& command = call.game.GetLink(XN_GameActiveCommand);
    if (!command.IsEmpty())
        host->SetCursor(command.GetId().fObjectId, false);
}

void HideCursor(TActionCall& call)
{
    // Only 1 hides the cursor; any other number shows it.
    call.game.SetBool(XN_GameHideCursor, Int(call) == 1, true);
}

void HideInterfaces(TActionCall& call)
{
    call.game.SetBool(XN_GameHideInterfaces, Int(call) == 1, true);
}

void SetFadeEffect(TActionCall& call)
{
    call.game.SetInt(XN_GameFadeEffect, Int(call), true);
    call.game.SetInt(XN_GameFadeDelay, AltInt(call), true);
}

void SaveObject(TActionCall&)
{
    // SaveObject and RestoreObject ignore the part's values and only act through the command
    // state.
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->SaveObject();
}

void RestoreObject(TActionCall&)
{
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->RestoreObject();
}

void ClearSavedObject(TActionCall& call)
{
    call.game.ClearLink(XN_GameSavedObject, true);
}

void SetItem(TActionCall& call)
{
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->SetItem(Link(call), Int(call) == 1);
}

void ClearItems(TActionCall& call)
{
    // The command state's item is cleared even when no character is found. The character's item
    // list is then replaced by an empty list.
    const TBrelloquinObject character = CharacterOrGameCurrent(call, Link(call));
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->ClearItem(false);
    if (!character.IsEmpty())
        character.SetLinks(XN_CharacterItems, TObjectList(), true);
}

void GiveOrTakeItem(TActionCall& call)
{
    const TBrelloquinObject& item = Link(call);
    const TCharacter character(CharacterOrGameCurrent(call, AltLink(call)));
    // A nonzero Int takes the item: the command state is asked to drop it, and then it is removed
    // from the character. Int 0 adds the item, passing AltInt nonzero as the flag.
    if (Int(call) != 0) {
        if (TCommandState* state = TSceneHost::FindCommandState())
            state->DropItemIf(item);
        if (!character.IsEmpty())
            character.RemoveItem(item);
        return;
    }
    if (!character.IsEmpty())
        character.AddItem(item, AltInt(call) != 0);
}

} // namespace actionpart
