// ActionPartSavegameCommands: the action-part commands that delete, test, write and load savegames
// and scroll the menu's savegame list. Only the slot selected in the menu (-1) and the bookmarks 0
// to 99 are savegames: another number from the game data deletes, tests, writes and loads nothing.
// A load is carried out by the engine after the frame's action pass, since it replaces the running
// actions, the one asking among them.
#include "data/files/GameXMLNames.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"
#include "engine/shell/TSaveGameSlot.h"

#include <wx/log.h>

#include <cstdint>

namespace actionpart {

namespace {

constexpr int kBookmarks = 100;

// Whether the number names a savegame (the menu's slot only where menuSlot is set); a warning
// names the part otherwise.
bool Accepted(const TActionCall& call, int slot, bool menuSlot = true)
{
    if ((menuSlot && slot == TSaveGameSlot::kMenuSlot) || (slot >= 0 && slot < kBookmarks))
        return true;
    const TBrelloquinObject& source = call.action.GetSourceAction();
    wxLogWarning("Action \"%s\" (Id: %d): part %d (command %d) names savegame %d; only -1 and 0 to 99 are "
                 "savegames, the part does nothing with it.",
                 source.GetName(), source.GetId().fObjectId, static_cast<int>(call.position) + 1,
                 call.part->GetInt(XN_ActionPartCommand), slot);
    return false;
}

// The load branch: the action stops, and the game is loaded after the action pass.
void Load(TActionCall& call, int slot, bool menuSlot)
{
    call.action.SetStopped(true);
    if (!Accepted(call, slot, menuSlot))
        return;
    if (TPlayerEngine* engine = Engine()) {
        engine->RequestSaveGameLoad(slot);
        // The rest of the action would act on a game about to be replaced.
        call.stop = true;
    }
}

// The save branch: the action is saved to go on after this part (continueAfter), or not at all.
// Afterwards the index is restored; the stopped flag is cleared when clearStopped is set.
void Save(TActionCall& call, int slot, bool menuSlot, bool continueAfter, bool clearStopped)
{
    TPlayerEngine* engine = Engine();
    if (!Accepted(call, slot, menuSlot) || !engine)
        return;
    TActiveAction& action = call.action;
    const int index = action.GetInt(XN_ActionActionPartIndex);
    if (continueAfter) {
        const int64_t next = int64_t{index} + 1;
        action.SetInt(XN_ActionActionPartIndex, static_cast<int>(next), true);
        if (next >= static_cast<int64_t>(call.parts.Size()))
            action.SetStopped(true);
    } else {
        action.SetStopped(true);
    }
    engine->WriteSaveGame(slot);
    action.SetInt(XN_ActionActionPartIndex, index, true);
    if (clearStopped)
        action.SetStopped(false);
    else if (action.IsStopped())
        call.stop = true;
}

} // namespace

void DeleteSaveGame(TActionCall& call)
{
    const int slot = Int(call) != 0 ? AltInt(call) : TSaveGameSlot::kMenuSlot;
    if (!Accepted(call, slot))
        return;
    if (TPlayerEngine* engine = Engine())
        engine->DeleteSaveGame(slot);
}

void IfSaveGameExists(TActionCall& call)
{
    const int slot = Int(call) != 0 ? Int(call) : TSaveGameSlot::kMenuSlot;
    TPlayerEngine* engine = Engine();
    PassIf(call, Accepted(call, slot) && engine && engine->SaveGameExists(slot));
}

void SaveOrLoadGame(TActionCall& call)
{
    // This command loads and writes bookmarks only, not the menu's slot.
    if (Int(call) == 0)
        Load(call, AltInt(call), false);
    else
        Save(call, AltInt(call), false, AltInt2(call) != 0, true);
}

void SaveOrLoadMenuGame(TActionCall& call)
{
    if (Int(call) == 0)
        Load(call, TSaveGameSlot::kMenuSlot, true);
    else
        Save(call, TSaveGameSlot::kMenuSlot, true, AltInt(call) != 0, false);
}

void ScrollSavegames(TActionCall& call)
{
    if (TSceneRuntime* scene = Scene())
        scene->ScrollSavegames(Int(call) != 0);
}

} // namespace actionpart
