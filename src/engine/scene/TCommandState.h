// TCommandState: what the player is doing with the mouse: the event being delivered (with the
// active command, the chosen item and the acting character), the display object under the
// pointer and one saved display object. Clicks and pointer motion become events of this state;
// an event that needs the character at the object first is parked in the game object and
// delivered when the character arrives. There is one, in the engine.
#pragma once

#include "engine/scene/TEventRecord.h"

#include <wx/string.h>

class TDisplayObject;
struct THitFilter;

class TCommandState
{
public:
    TCommandState() = default;
    TCommandState(const TCommandState&) = delete;
    TCommandState& operator=(const TCommandState&) = delete;

    const TEventRecord& GetEvent() const { return fEvent; }

    // Prepares the event for the next input: no kind, an unpicked item forgotten, the current
    // character when it stands in the scene shown, the game's active command.
    void ResetEvent();
    // Stores the kind and hands the state's own event to the object under the pointer.
    void SendEvent(int kind);

    // Called on every pointer motion with the object under the pointer (or null): the object left
    // gets a leave event before the object entered gets an enter event.
    void SetObjectUnderMouse(TDisplayObject* object);
    // No object under the pointer any more when it is the display object of that data object.
    void ForgetObject(const TBrelloquinObject& object);
    // A display object that is being deleted is neither under the pointer nor saved any more.
    void ForgetDisplayObject(const TDisplayObject* object);
    void ClearCurrentObject() { fCurrentObject = nullptr; }
    // Forgets the saved object (the command reset: its object may go with the scene).
    void ClearSavedObject() { fSavedObject = nullptr; }
    TDisplayObject* GetCurrentObjectPointer() const { return fCurrentObject; }
    TDisplayObject* GetSavedObjectPointer() const { return fSavedObject; }
    // The data object under the pointer, or an empty handle.
    void GetCurrentObject(TBrelloquinObject& object) const;
    bool HasNoObject() const;
    // Something under the pointer reacts (an empty item slot does not): the cursor's active look.
    bool IsOverActiveObject() const;
    // A click walks the character to the clicked point instead of sending an event: a walkable
    // object with the standard command and no item at the pointer.
    bool ClickWalks() const;

    // The item chosen for the command; picked up, it hangs at the pointer (else the pointer
    // shows no item).
    void SetItem(const TBrelloquinObject& item, bool pickUp);
    // Forgets the item; with onlyIfPicked only an item at the pointer. A picked item leaves the
    // pointer.
    void ClearItem(bool onlyIfPicked);
    // Forgets the item when it is that object; picked, it leaves the pointer.
    void DropItemIf(const TBrelloquinObject& object);

    // Parks the event in the game object while the character walks to the object.
    void StoreDestinationEvent();
    // Delivers the parked event to target; nothing when target is null.
    void ExecuteDestinationEvent(TDisplayObject* target);
    // A walking character reached its destination object: the parked event goes to the scene's
    // display object of target, when the event's character is that character.
    void OnCharacterArrived(const TBrelloquinObject& character, const TBrelloquinObject& target);

    // Remembers the object under the pointer; restoring it gives it a left click.
    void SaveObject();
    void RestoreObject();
    // The saved object follows GameSavedObject again (after a restored game or a write to it): the
    // host's display object of that data object, or none.
    void LoadSavedObject();

    // The text shown at the pointer: command, item and conjunction, and the object's name; empty
    // while a menu scene is shown.
    void GetActionText(wxString& text) const;
    // What the active command may be used on.
    void GetHitFilter(THitFilter& filter) const;

private:
    // Releases the item; a picked one leaves the pointer.
    void DropItem();

    TEventRecord fEvent;
    TDisplayObject* fCurrentObject = nullptr;
    TDisplayObject* fSavedObject = nullptr;
};
