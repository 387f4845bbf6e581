// TActionList: the running-action list and its operations.
#include "engine/action/TActionList.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActiveAction.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TraceFlags.h"

#include <wx/log.h>

#include <algorithm>
#include <set>

namespace {

bool TracingActions()
{
    return IsTraceOn(eTraceAction);
}

} // namespace

TActionList& TActionList::Get()
{
    static TActionList list;
    return list;
}

TActionList::~TActionList() = default;

TActiveAction* TActionList::StartAction(const TBrelloquinObject& action)
{
    if (action.IsEmpty()) {
        if (TracingActions())
            wxLogMessage("Action not added because it is empty: \"%s\" (id: %d)", action.GetName(),
                         action.GetId().fObjectId);
        return nullptr;
    }
    // A listed action is found before a record is made, so that no record is left without one.
    if (TActiveAction* running = FindRunningForAdd(action))
        return running;
    TBrelloquin* database = action.GetDatabase();
    if (!database)
        return nullptr;
    TBrelloquinObject record;
    database->CreateSaveGameObject(record, eActiveActions, action);
    if (record.IsEmpty())
        return nullptr;
    return AddActiveAction(record, action);
}

TActiveAction* TActionList::FindRunning(const TBrelloquinObject& action) const
{
    for (const auto& running : fActions)
        if (!running->IsStopped() && running->GetSourceAction() == action)
            return running.get();
    return nullptr;
}

TActiveAction* TActionList::FindRunningForAdd(const TBrelloquinObject& action) const
{
    TActiveAction* running = FindRunning(action);
    if (running && TracingActions())
        wxLogMessage("Action not added because it is already running: \"%s\" (original id: %d)", action.GetName(),
                     action.GetId().fObjectId);
    return running;
}

TActiveAction* TActionList::AddActiveAction(const TBrelloquinObject& record, const TBrelloquinObject& action)
{
    if (TActiveAction* running = FindRunningForAdd(action))
        return running;
    if (TracingActions())
        wxLogMessage("Action added: \"%s\" (id: %d, original id: %d)", action.GetName(), record.GetId().fObjectId,
                     action.GetId().fObjectId);
    fActions.push_back(std::make_unique<TActiveAction>(record, action));
    return fActions.back().get();
}

bool TActionList::IsActionRunning(const TBrelloquinObject& action) const
{
    return FindRunning(action) != nullptr;
}

void TActionList::StopAction(const TBrelloquinObject& handle, bool bySource)
{
    const TObjectId& id = handle.GetId();
    for (const auto& running : fActions) {
        const TObjectId& candidate = bySource ? running->GetSourceAction().GetId() : running->GetId();
        const bool matches = bySource ? candidate.fObjectId == id.fObjectId && candidate.fTableId == id.fTableId
                                      : candidate.fObjectId == id.fObjectId;
        if (!matches || running->IsEmpty() || running->IsStopped())
            continue;
        running->SetPaused(true);
        running->SetStopped(true);
        if (TracingActions())
            wxLogMessage("Action stopped: \"%s\" (id: %d)", running->GetName(), running->GetId().fObjectId);
        return;
    }
    if (TracingActions())
        wxLogMessage("Action was not stopped because it is not running: \"%s\" (id: %d)", handle.GetName(), id.fObjectId);
}

void TActionList::StopAllActions()
{
    for (const auto& running : fActions)
        running->SetStopped(true);
}

void TActionList::RunAllActions()
{
    // By index: actions started by parts are appended and run in this pass; nothing is removed.
    for (size_t i = 0; i < fActions.size(); ++i)
        fActions[i]->Run(false, nullptr);
}

void TActionList::PurgeStoppedActions()
{
    // Taken out first, deleted after: a deletion may reach the list through observers.
    std::vector<std::unique_ptr<TActiveAction>> stopped;
    auto kept = std::stable_partition(fActions.begin(), fActions.end(),
                                      [](const auto& running) { return !running->IsStopped(); });
    std::move(kept, fActions.end(), std::back_inserter(stopped));
    fActions.erase(kept, fActions.end());
    stopped.clear();
}

void TActionList::DeleteAllActions()
{
    std::vector<std::unique_ptr<TActiveAction>> all;
    all.swap(fActions);
    all.clear();
}

void TActionList::PauseAllActions()
{
    for (const auto& running : fActions)
        running->SetPaused(true);
}

void TActionList::ResumeAllActions()
{
    for (const auto& running : fActions)
        running->Resume();
}

void TActionList::SaveActiveActions(const TAssembledActions* assembled)
{
    EndSaveActiveActions();
    for (const auto& running : fActions) {
        if (running->IsEmpty())
            continue;
        // A stopped action is not saved (a savegame part may stop its own action for the write):
        // without its action the record is dropped when the savegame is read.
        TBrelloquinObject named;
        if (!running->IsStopped()) {
            running->SaveState();
            named = assembled ? assembled->GetSavedName(running->GetSourceAction()) : running->GetSourceAction();
        }
        const TBrelloquinObject own(running->GetLink(XN_ActionSavedObject));
        if (named == own)
            continue;
        fRenamedRecords.emplace_back(*running, own);
        running->SetLink(XN_ActionSavedObject, named, false);
    }
}

void TActionList::EndSaveActiveActions()
{
    for (const auto& [record, own] : fRenamedRecords)
        if (!record.IsEmpty())
            record.SetLink(XN_ActionSavedObject, own, false);
    fRenamedRecords.clear();
}

void TActionList::LoadActiveActions(TAssembledActions* assembled)
{
    StopAllActions();
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    TBrelloquin* database = game.GetDatabase();
    if (!database)
        return;

    // The records of the actions listed now belong to the game being left; they go with them.
    std::set<int> owned;
    for (const auto& running : fActions)
        if (!running->IsEmpty())
            owned.insert(running->GetId().fObjectId);

    TObjectList records;
    database->GetObjects(eActiveActions, records, false);
    for (const auto& record : records) {
        if (record->IsEmpty() || owned.count(record->GetId().fObjectId))
            continue;
        const TBrelloquinObject saved(record->GetLink(XN_ActionSavedObject));
        const TBrelloquinObject action(assembled && !saved.IsEmpty() ? assembled->AssembleAgain(saved) : saved);
        if (action.IsEmpty()) {
            if (TracingActions())
                wxLogMessage("Failed to load action: \"%s\" (savegame-id: %d). Could not find original action.",
                             record->GetName(), record->GetId().fObjectId);
            record->Delete();
            continue;
        }
        if (FindRunning(action)) {
            if (TracingActions())
                wxLogMessage("Failed to load action: \"%s\" (savegame-id: %d). The action is already running.",
                             record->GetName(), record->GetId().fObjectId);
            record->Delete();
            continue;
        }
        // Listed at once: an action assembled again is running before the next one is assembled.
        fActions.push_back(std::make_unique<TActiveAction>(*record, action));
        TActiveAction& running = *fActions.back();
        // The record names the action it runs again, as for an action started while playing.
        if (saved != action)
            running.SetLink(XN_ActionSavedObject, action, false);
        running.RestoreTimer(*record);
        if (TracingActions())
            wxLogMessage("Action loaded: \"%s\" (id: %d)", action.GetName(), action.GetId().fObjectId);
    }
}

void TActionList::SkipCutscene()
{
    SkipRunningCutscene();
}

void TActionList::FindActiveActionByName(const wxString& name, TBrelloquinObject& found) const
{
    found.Attach(nullptr);
    for (const auto& running : fActions)
        if (running->GetName() == name) {
            found.Attach(running.get());
            return;
        }
}

void TActionList::FindActiveActionById(int id, TBrelloquinObject& found) const
{
    found.Attach(nullptr);
    for (const auto& running : fActions)
        if (!running->IsEmpty() && running->GetId().fObjectId == id) {
            found.Attach(running.get());
            return;
        }
}

void TActionList::ListActiveActions(TObjectList& list) const
{
    list.Clear();
    for (const auto& running : fActions)
        list.PushBack(*running);
}

void TActionList::PrintActions(wxArrayString& lines) const
{
    if (fActions.empty()) {
        lines.Add("No Actions Running");
        return;
    }
    lines.Add("Running Actions:");
    for (const auto& running : fActions) {
        lines.Add(wxString::Format("Action \"%s\" (Id: %d)", running->GetName(), running->GetId().fObjectId));
        TObjectList parts;
        running->GetSourceAction().GetSortedLinks(XN_ActionActionParts, parts);
        const int index = running->GetInt(XN_ActionActionPartIndex);
        const int count = static_cast<int>(parts.Size());
        if (index >= 0 && index < count) {
            const TBrelloquinObject* part = parts.At(static_cast<size_t>(index));
            lines.Add(wxString::Format("Current Actionpart: \"%s\" (Id: %d, Nr: %d/%d)", part->GetName(),
                                       part->GetId().fObjectId, index + 1, count));
        } else {
            lines.Add(wxString::Format("Current Actionpart: none (Nr: 0/%d)", count));
        }
        lines.Add("");
    }
}
