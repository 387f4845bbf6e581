// TCommandState: events of the mouse for the display objects, the parked event, the item and the
// saved object.
#include "engine/scene/TCommandState.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/world/TObject.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/THitFilter.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TSceneRuntime.h"

// A picked item survives the reset so it keeps hanging at the pointer between inputs; an item that
// was only chosen is forgotten. The event is prepared again from the game object each time, so a
// command or character changed by actions since the last input is picked up here.
void TCommandState::ResetEvent()
{
    fEvent.fKind = eEventNone;
    if (!fEvent.fItemPicked)
        fEvent.fItem.Attach(nullptr);
    const TBrelloquinObject game = TSceneHost::FindGameObject();
    fEvent.fCharacter = TSceneHost::FindCurrentCharacter();
    // The character is kept only when its CharacterScene link equals the game's GameCurrentScene,
    // so a current character standing in another scene gets no events and is never sent walking.
    if (fEvent.fCharacter && fEvent.fCharacter->GetLink(XN_CharacterScene) != game.GetLink(XN_GameCurrentScene))
        fEvent.fCharacter = nullptr;
    fEvent.fCommand = game.GetLink(XN_GameActiveCommand);
}

// The object gets fEvent itself, not a copy, so its handling (PostEvent forgetting an unpicked
// item, for instance) changes the state's event. The kind is stored even with no object under the
// pointer.
void TCommandState::SendEvent(int kind)
{
    fEvent.fKind = kind;
    if (fCurrentObject)
        fCurrentObject->HandleEvent(fEvent);
}

void TCommandState::SetObjectUnderMouse(TDisplayObject* object)
{
    if (object == fCurrentObject)
        return;
    // Enter and leave go on a copy, so fEvent keeps its kind and nothing a handler writes into the
    // crossing event reaches the state.
    TEventRecord crossing = fEvent;
    if (fCurrentObject) {
        crossing.fKind = eEventLeave;
        fCurrentObject->HandleEvent(crossing);
    }
    if (object) {
        crossing.fKind = eEventEnter;
        object->HandleEvent(crossing);
    }
    fCurrentObject = object;
}

void TCommandState::ForgetObject(const TBrelloquinObject& object)
{
    // Compares data objects, not pointers, so whichever display object stands for that data object
    // is dropped; the saved object is kept.
    if (fCurrentObject && *fCurrentObject == object)
        fCurrentObject = nullptr;
}

void TCommandState::ForgetDisplayObject(const TDisplayObject* object)
{
    // Called from the TDisplayObject destructor, so neither pointer is left pointing at a deleted
    // object.
    if (fCurrentObject == object)
        fCurrentObject = nullptr;
    if (fSavedObject == object)
        fSavedObject = nullptr;
}

void TCommandState::GetCurrentObject(TBrelloquinObject& object) const
{
    object.Attach(fCurrentObject);
}

bool TCommandState::HasNoObject() const
{
    return !fCurrentObject || fCurrentObject->IsEmpty();
}

bool TCommandState::IsOverActiveObject() const
{
    if (!fCurrentObject)
        return false;
    // Only a placeholder button counts as inactive; any other object, button or not, gives the
    // active cursor.
    return !(fCurrentObject->GetId().fTableId == eButtons &&
             fCurrentObject->GetInt(XN_ButtonType) == TButton::eButtonPlaceholder);
}

bool TCommandState::ClickWalks() const
{
    // A picked item makes the click use the item instead of walking, even on a walkable object.
    // The base TDisplayObject::IsWalkable returns false.
    if (!fCurrentObject || !fCurrentObject->IsWalkable() || fEvent.fItemPicked)
        return false;
    return TButton(TSceneHost::FindGameObject().GetLink(XN_GameActiveCommand)).IsStandardCommand();
}

void TCommandState::SetItem(const TBrelloquinObject& item, bool pickUp)
{
    fEvent.fItem = item;
    // An empty item is never marked picked, so ClearItem(true) and ResetEvent treat it as
    // unpicked.
    fEvent.fItemPicked = pickUp && !item.IsEmpty();
    TSceneHost* host = TSceneHost::Get();
    // Without a host the item still changes; only the pointer picture is left as it is.
    if (!host)
        return;
    if (pickUp)
        host->ShowItemAtCursor(item);
    else
        host->ClearItemAtCursor();
}

void TCommandState::ClearItem(bool onlyIfPicked)
{
    if (onlyIfPicked && !fEvent.fItemPicked)
        return;
    DropItem();
}

void TCommandState::DropItemIf(const TBrelloquinObject& object)
{
    if (fEvent.fItem != object)
        return;
    DropItem();
}

void TCommandState::DropItem()
{
    // Read before the flags are cleared: only an item that hung at the pointer needs the pointer
    // cleared.
    const bool picked = fEvent.fItemPicked;
    fEvent.fItem.Attach(nullptr);
    fEvent.fItemPicked = false;
    if (picked)
        if (TSceneHost* host = TSceneHost::Get())
            host->ClearItemAtCursor();
}

void TCommandState::StoreDestinationEvent()
{
    // The command, item, picked flag and kind are parked in the game object, and
    // ExecuteDestinationEvent reads them back from there. The character is not parked:
    // OnCharacterArrived instead requires the state's own fCharacter to be the one that arrived.
    const TBrelloquinObject game = TSceneHost::FindGameObject();
    game.SetLink(XN_GameDestinationCommand, fEvent.fCommand, false);
    game.SetLink(XN_GameDestinationItem, fEvent.fItem, false);
    game.SetBool(XN_GameDestinationItemPicked, fEvent.fItemPicked, false);
    game.SetInt(XN_GameDestinationEvent, fEvent.fKind, false);
}

void TCommandState::ExecuteDestinationEvent(TDisplayObject* target)
{
    if (!target)
        return;
    const TBrelloquinObject game = TSceneHost::FindGameObject();
    fEvent.fCommand = game.GetLink(XN_GameDestinationCommand);
    fEvent.fItem = game.GetLink(XN_GameDestinationItem);
    fEvent.fItemPicked = game.GetBool(XN_GameDestinationItemPicked);
    fEvent.fKind = game.GetInt(XN_GameDestinationEvent);
    target->HandleEvent(fEvent);
    // Afterwards the event is prepared for the next input, so the parked command does not stay in
    // fEvent.
    ResetEvent();
}

void TCommandState::OnCharacterArrived(const TBrelloquinObject& character, const TBrelloquinObject& target)
{
    // Another character's arrival delivers nothing; with no scene, or no display object for target
    // in it, ExecuteDestinationEvent gets null and returns.
    if (!fEvent.fCharacter || *fEvent.fCharacter != character)
        return;
    if (TSceneRuntime* scene = TSceneEngine::FindScene())
        ExecuteDestinationEvent(scene->FindDisplayObject(target));
}

void TCommandState::SaveObject()
{
    fSavedObject = fCurrentObject;
    const TBrelloquinObject game = TSceneHost::FindGameObject();
    // Saving with nothing under the pointer clears GameSavedObject, so LoadSavedObject later finds
    // no saved object either.
    if (fSavedObject)
        game.SetLink(XN_GameSavedObject, *fSavedObject, false);
    else
        game.ClearLink(XN_GameSavedObject, false);
}

void TCommandState::RestoreObject()
{
    // The current object gets a leave only when it is not the saved one. The left click then goes
    // to the saved object through SendEvent, or to no object when none was saved; fEvent.fKind
    // becomes a left click either way.
    if (fCurrentObject && (!fSavedObject || *fCurrentObject != *fSavedObject)) {
        TEventRecord leave = fEvent;
        leave.fKind = eEventLeave;
        fCurrentObject->HandleEvent(leave);
    }
    fCurrentObject = fSavedObject;
    SendEvent(eEventLeftClick);
}

void TCommandState::LoadSavedObject()
{
    const TBrelloquinObject saved = TSceneHost::FindGameObject().GetLink(XN_GameSavedObject);
    // An empty link gives no saved object without asking the host.
    fSavedObject = saved.IsEmpty() ? nullptr : TSceneHost::FindDisplayObjectOf(saved);
}

void TCommandState::GetActionText(wxString& text) const
{
    text.clear();
    if (const TSceneRuntime* scene = TSceneEngine::FindScene(); scene && scene->IsMenuActive())
        return;
    // With a picked item the command and item words are left out. Otherwise, for command "Use",
    // chosen item "key", conjunction "with" and object "door", the text is "Use key with door".
    if (!fEvent.fItemPicked) {
        wxString name;
        TButton(TSceneHost::FindGameObject().GetLink(XN_GameActiveCommand)).GetName(name);
        text << name;
        if (!text.empty())
            text << " ";
        if (!fEvent.fItem.IsEmpty()) {
            wxString conjunction;
            TObject(fEvent.fItem).GetName(name);
            TButton(TSceneHost::FindGameObject().GetLink(XN_GameActiveCommand)).GetConjunction(conjunction);
            text << name << " " << conjunction << " ";
        }
    }
    wxString objectName;
    // The saved object's name wins over the pointer's object, so while an object is saved the text
    // keeps naming it.
    if (fSavedObject && !fSavedObject->IsEmpty())
        fSavedObject->GetName(objectName);
    else if (fCurrentObject)
        fCurrentObject->GetName(objectName);
    text << objectName;
}

void TCommandState::GetHitFilter(THitFilter& filter) const
{
    // Starts from a default filter; no command, or a ButtonUse value not handled below, leaves it
    // that way.
    filter = THitFilter();
    if (fEvent.fCommand.IsEmpty())
        return;
    switch (fEvent.fCommand.GetInt(XN_ButtonUse)) {
    case TButton::eUseOnAll:
        filter.fObjectsAllowed = true;
        filter.fCharactersAllowed = true;
        break;
    case TButton::eUseOnCharacters:
        filter.fObjectsAllowed = false;
        filter.fCharactersAllowed = true;
        break;
    case TButton::eUseOnObjects:
        filter.fObjectsAllowed = true;
        filter.fCharactersAllowed = false;
        // Returns at once: excluding a character matters only when characters may be hit.
        return;
    default:
        return;
    }
    // Unless the command may be used on the current character, that character is excluded, so the
    // player cannot aim the command at the character doing it.
    if (!fEvent.fCommand.GetBool(XN_ButtonUseOnCurrentCharacter))
        if (const TRuntimeCharacterBase* character = TSceneHost::FindCurrentCharacter())
            filter.fExcludedCharacter = *character;
}
