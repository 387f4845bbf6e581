// TActionList: the one process-wide list of running actions: starting, stopping, running, pausing
// and purging them, the console's look-ups and listing, and their part in savegames. New running
// actions go to the back; a pass over the list visits the ones appended during it.
#pragma once

#include "engine/action/TActiveAction.h"
#include "engine/scene/TActionService.h"

#include <wx/arrstr.h>

#include <memory>
#include <vector>

class TBrelloquinObject;
class TObjectList;

class TActionList : public TActionService
{
public:
    // The process-wide list.
    static TActionList& Get();

    ~TActionList() override;

    // The running action of the action, a new one or the one already listed; null for an empty
    // handle. A listed one is found before anything is created.
    TActiveAction* StartAction(const TBrelloquinObject& action) override;
    // Lists a running action of the action on the ActiveActions object, unless one is listed:
    // then that one is returned and the object is left as it is.
    TActiveAction* AddActiveAction(const TBrelloquinObject& record, const TBrelloquinObject& action);
    bool IsActionRunning(const TBrelloquinObject& action) const override;
    // Stops the first running action of the action (bySource) or with that ActiveActions object.
    void StopAction(const TBrelloquinObject& handle, bool bySource);
    void StopAllActions();

    void RunAllActions() override;
    void PurgeStoppedActions() override;
    void PauseAllActions() override;
    void ResumeAllActions() override;
    void SaveActiveActions() override;
    // Makes a running action of every ActiveActions object in the database, where it was saved.
    void LoadActiveActions() override;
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
};
