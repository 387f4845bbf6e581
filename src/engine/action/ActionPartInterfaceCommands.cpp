// ActionPartInterfaceCommands: the action-part commands that show, hide and fade interfaces by
// their class, replace one of the current character's interfaces, and set and highlight buttons.
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/interface/TRuntimeInterface.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TraceFlags.h"
#include "engine/shell/TPlayerEngine.h"

#include <wx/log.h>

#include <vector>

namespace actionpart {

namespace {

// An interface's class is the object its XN_InterfaceInterfaceClass link names. FindByClass and
// ReplaceInterface match interfaces by comparing these links.
const TBrelloquinObject& ClassOf(const TBrelloquinObject& interface)
{
    return interface.GetLink(XN_InterfaceInterfaceClass);
}

// The first of the interfaces whose class is interfaceClass, or null.
TRuntimeInterface* FindByClass(const std::vector<TRuntimeInterface*>& interfaces,
                               const TBrelloquinObject& interfaceClass)
{
    // The scan runs in vector order, so when two interfaces share a class the earlier one is
    // returned. An empty vector gives null.
    for (TRuntimeInterface* candidate : interfaces)
        if (ClassOf(*candidate) == interfaceClass)
            return candidate;
    return nullptr;
}

// Used only in trace messages. An empty class is logged as the word "Empty" instead of a name.
wxString ClassName(const TBrelloquinObject& interfaceClass)
{
    return interfaceClass.IsEmpty() ? wxString("Empty") : interfaceClass.GetName();
}

// The current character's runtime interfaces, in order (none without one).
std::vector<TRuntimeInterface*> CurrentCharacterInterfaces()
{
    // Without an engine or a current character the vector stays empty. FindByClass then returns
    // null, and the callers take their not-found path.
    std::vector<TRuntimeInterface*> interfaces;
    TPlayerEngine* engine = Engine();
    if (TRuntimeCharacterBase* current = engine ? engine->GetCurrentCharacter() : nullptr)
        current->GetInterfaces(interfaces);
    return interfaces;
}

} // namespace

// Searches only the current character's interfaces. FadeInterface searches the engine's active
// interfaces instead.
void ShowHideInterface(TActionCall& call)
{
    const TBrelloquinObject& interfaceClass = Link(call);
    TRuntimeInterface* found = FindByClass(CurrentCharacterInterfaces(), interfaceClass);
    // When no interface matches, the part does nothing. The message is written only while action
    // tracing is on. If there is no current character, an empty object's name and id appear in the
    // message.
    if (!found) {
        if (IsTraceOn(eTraceAction)) {
            TPlayerEngine* engine = Engine();
            TRuntimeCharacterBase* current = engine ? engine->GetCurrentCharacter() : nullptr;
            const TBrelloquinObject character = current ? TBrelloquinObject(*current) : TBrelloquinObject();
            const TBrelloquinObject& source = call.action.GetSourceAction();
            wxLogMessage("Could not find interface with class '%s' for action part SHOW_HIDE_INTERFACE in action "
                         "'%s' (id: %d). Current character is '%s' (id: %d).",
                         ClassName(interfaceClass), source.GetName(), source.GetId().fObjectId, character.GetName(),
                         character.GetId().fObjectId);
        }
        return;
    }
    // Int selects the change: 0 shows, 1 hides, and 2 toggles. For example, 2 on a visible
    // interface makes it hidden. Any other number leaves the interface as it is.
    switch (Int(call)) {
    case 0: found->SetBool(XN_InterfaceVisible, true, true); break;
    case 1: found->SetBool(XN_InterfaceVisible, false, true); break;
    case 2: found->SetBool(XN_InterfaceVisible, !found->GetBool(XN_InterfaceVisible), true); break;
    default: break;
    }
}

void FadeInterface(TActionCall& call)
{
    const TBrelloquinObject& interfaceClass = Link(call);
    std::vector<TRuntimeInterface*> active;
    if (TPlayerEngine* engine = Engine())
        engine->GetActiveInterfaces(active);
    TRuntimeInterface* found = FindByClass(active, interfaceClass);
    if (!found) {
        if (IsTraceOn(eTraceAction)) {
            const TBrelloquinObject& source = call.action.GetSourceAction();
            wxLogMessage("Could not find interface with class '%s' for action part FADE_INTERFACE in action '%s' "
                         "(id: %d). ",
                         ClassName(interfaceClass), source.GetName(), source.GetId().fObjectId);
        }
        return;
    }
    // The fade time (AltInt) is stored before the destination visibility (Int). Only the second
    // write passes true as its last argument.
    found->SetInt(XN_InterfaceTimeToDestVisibility, AltInt(call), false);
    found->SetInt(XN_InterfaceDestVisibility, Int(call), true);
}

// Rebuilds the current character's interface list. Every interface whose class differs from the
// replacement's is kept in its order, all interfaces of that class are dropped, and the
// replacement is appended at the end. Without a current character nothing changes.
void ReplaceInterface(TActionCall& call)
{
    TPlayerEngine* engine = Engine();
    TRuntimeCharacterBase* current = engine ? engine->GetCurrentCharacter() : nullptr;
    if (!current)
        return;
    const TBrelloquinObject replacement = Checked(call, Link(call), eInterfaces);
    const TBrelloquinObject interfaceClass(ClassOf(replacement));
    std::vector<TRuntimeInterface*> interfaces;
    current->GetInterfaces(interfaces);
    TObjectList kept;
    bool dropped = false;
    // -1 means no position has been taken yet. If several dropped interfaces share the class, the
    // last one's position wins: positions 3 then 7 give 7.
    int scrollPosition = -1;
    for (TRuntimeInterface* candidate : interfaces) {
        if (ClassOf(*candidate) != interfaceClass) {
            kept.PushBack(*candidate);
            continue;
        }
        dropped = true;
        scrollPosition = candidate->GetInt(XN_InterfaceItemsScrollPosition);
    }
    // An empty replacement is not appended, so the part then only removes the interfaces that
    // matched.
    if (!replacement.IsEmpty()) {
        // The replacement takes over the dropped interface's scroll position only when that
        // position is 0 or more.
        if (dropped && scrollPosition >= 0)
            replacement.SetInt(XN_InterfaceItemsScrollPosition, scrollPosition, true);
        kept.PushBack(replacement);
    }
    // The filtered list is written back in a single SetLinks call, after the loop has finished.
    current->SetLinks(XN_CharacterInterfaces, kept, true);
}

// The active-command link is set only when the button's parent is an object from the interfaces
// table. An empty parent, or a parent from another table, leaves everything unchanged.
void SetActiveCommand(TActionCall& call)
{
    const TBrelloquinObject button = Checked(call, Link(call), eButtons);
    TBrelloquinObject interface;
    button.GetParent(interface);
    if (!interface.IsEmpty() && interface.GetId().fTableId == eInterfaces)
        interface.SetLink(XN_InterfaceActiveCommand, button, true);
}

void HighlightButton(TActionCall& call)
{
    const TBrelloquinObject button = Checked(call, Link(call), eButtons);
    // A button without a display object, including an empty or unchecked link, makes the part do
    // nothing.
    TDisplayObject* display = button.IsEmpty() ? nullptr : TSceneHost::FindDisplayObjectOf(button);
    if (!display)
        return;
    const bool highlighted = Int(call) != 0;
    // Turning the highlight off is refused for the button that is its interface's active command,
    // so that button stays highlighted. Turning it on is always applied.
    if (!highlighted) {
        TBrelloquinObject interface;
        button.GetParent(interface);
        if (!interface.IsEmpty() && interface.GetLink(XN_InterfaceActiveCommand) == button)
            return;
    }
    display->SetHighlighted(highlighted);
}

} // namespace actionpart
