// TActionList: the one process-wide list of running actions: starting, stopping, running, pausing
// and purging them, the console's look-ups and listing, and their part in savegames. New running
// actions go to the back; a pass over the list visits the ones appended during it.
#pragma once

#include "engine/action/TActiveAction.h"
#include "engine/scene/TActionService.h"

#include <wx/arrstr.h>

#include <memory>
#include <utility>
#include <vector>

class TBrelloquinObject;
class TObjectList;

class TActionList : public TActionService
{
public:
    // The process-wide list.
    static TActionList& Get();

    ~TActionList() override;

    // The running action of the action, a new one or the one already running; null for an empty
    // handle. A running one is found before anything is created; one that stopped and waits to
    // be purged is not running: the action starts afresh beside it.
    TActiveAction* StartAction(const TBrelloquinObject& action) override;
    // Lists a running action of the action on the ActiveActions object, unless one runs: then
    // that one is returned and the object is left as it is.
    TActiveAction* AddActiveAction(const TBrelloquinObject& record, const TBrelloquinObject& action);
    bool IsActionRunning(const TBrelloquinObject& action) const override;
    // The first listed running action of the action that has not stopped, or null.
    TActiveAction* FindRunning(const TBrelloquinObject& action) const;
    // Stops the first running action of the action (bySource) or with that ActiveActions object;
    // one already stopped is passed over.
    void StopAction(const TBrelloquinObject& handle, bool bySource);
    void StopAllActions();

    void RunAllActions() override;
    void PurgeStoppedActions() override;
    void PauseAllActions() override;
    void ResumeAllActions() override;
    void SaveActiveActions(const TAssembledActions* assembled) override;
    void EndSaveActiveActions() override;
    // Makes a running action of every ActiveActions object in the database, where it was saved.
    void LoadActiveActions(TAssembledActions* assembled) override;
    void DeleteAllActions() override;
    // Skips the rest of the running cutscene (see TCutsceneContext).
    void SkipCutscene() override;

    // The ActiveActions object of the first running action with that name or object id.
    void FindActiveActionByName(const wxString& name, TBrelloquinObject& found) const;
    void FindActiveActionById(int id, TBrelloquinObject& found) const;
    void ListActiveActions(TObjectList& list) const;
    void PrintActions(wxArrayString& lines) const;

    size_t GetCount() const { return fActions.size(); }
    TActiveAction* GetAt(size_t index) const { return fActions[index].get(); }

private:
    // The running action of that source action, or null; a found one is traced as not added again.
    TActiveAction* FindRunningForAdd(const TBrelloquinObject& action) const;

    TActionList() = default;

    std::vector<std::unique_ptr<TActiveAction>> fActions;
    // While a savegame is written: the records whose saved action differs from their own, with
    // the action they name otherwise.
    std::vector<std::pair<TBrelloquinObject, TBrelloquinObject>> fRenamedRecords;
};
