// TActiveAction: a running action's life and the interpreter loop over its parts.
#include "engine/action/TActiveAction.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/model/TObjectList.h"
#include "engine/action/ActionPartCommands.h"
#include "engine/action/TActionCall.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/scene/PauseStopwatch.h"
#include "engine/scene/TSceneHost.h"
#include "render/sound/TSoundSystem.h"

#include <wx/log.h>

#include <cstdint>

TActiveAction::TActiveAction(const TBrelloquinObject& record, const TBrelloquinObject& action)
    : TActiveActionObject(record)
    , fSourceAction(action)
{
    SetName(action.GetName());
    AddObserver(&fListener, TFieldListener::kFieldChanged);
}

TActiveAction::~TActiveAction()
{
    RemoveObserver(&fListener);
    Delete();
}

void TActiveAction::Run(bool skip, TCutsceneContext* context)
{
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    TObjectList parts;
    fSourceAction.GetSortedLinks(XN_ActionActionParts, parts);
    if (skip)
        UndoCutsceneParts(*this, parts, context);
    if (fPaused || fStopped)
        return;

    TActionCall call{*this, parts, game, skip, context};
    const int64_t count = static_cast<int64_t>(parts.Size());
    int64_t index = GetInt(XN_ActionActionPartIndex);
    if (index < 0) {
        index = 0;
        SetInt(XN_ActionActionPartIndex, 0, true);
    }
    call.position = index;
    bool partLeft = call.position < count;
    int handled = 0;
    while (partLeft) {
        const TBrelloquinObject& part = *parts.At(static_cast<size_t>(call.position));
        const int command = part.GetInt(XN_ActionPartCommand);
        const int depth = GetInt(XN_ActionContinueWaitForEndIfElse);
        call.jumped = false;
        if (depth <= 0) {
            call.part = &part;
            ExecuteActionPart(command, call);
            if (call.returnNow)
                return;
        } else if (TActionPart::IsIfCommand(command)) {
            SetInt(XN_ActionContinueWaitForEndIfElse, depth + 1, true);
        } else if (depth == 1) {
            if (command == 5 || command == 6)
                SetInt(XN_ActionContinueWaitForEndIfElse, 0, true);
        } else if (command == 6) {
            SetInt(XN_ActionContinueWaitForEndIfElse, depth - 1, true);
        }

        if (handled++ >= kMaxPartsPerCall) {
            wxLogWarning("Action \"%s\" (Id: %d) has more than 10000 iterators.Action is probably in an endless "
                         "loop. Execution of action is stopped.",
                         GetName(), GetId().fObjectId);
            call.stop = true;
        }
        if (call.jumped) {
            // A jump out of the parts leaves none current; one inside goes on with its target.
            LeavePart();
            partLeft = call.position >= 0 && call.position < count;
            if (!partLeft || call.stop)
                break;
            continue;
        }
        if (call.stop) {
            // A part that waits stays current; one that stopped the action or moved on itself
            // (the end of a skipped cutscene) is left.
            if (fStopped || GetInt(XN_ActionActionPartIndex) != call.position)
                LeavePart();
            break;
        }
        LeavePart();
        SetInt(XN_ActionActionPartIndex, GetInt(XN_ActionActionPartIndex) + 1, true);
        ++call.position;
        partLeft = call.position < count;
    }
    if (!partLeft)
        fStopped = true;

    if (fStopped && !IsEmpty() && game.GetLink(XN_GameCutsceneAction) == *this) {
        game.SetBool(XN_GameHideCursor, false, true);
        game.SetBool(XN_GameHideInterfaces, false, true);
        game.ClearLink(XN_GameCutsceneAction, false);
        wxLogWarning("A cutscene was started in action \"%s\" (Id: %d) but was not terminated", fSourceAction.GetName(),
                     fSourceAction.GetId().fObjectId);
    }
    if (call.resumeSounds)
        if (TSoundSystem* sounds = TSceneHost::FindSoundSystem())
            sounds->ResumeAll();
}

void TActiveAction::SetStopped(bool stopped)
{
    fStopped = stopped;
    if (stopped)
        LeavePart();
}

void TActiveAction::LeavePart()
{
    // Every write of the flags notifies: unless one has been written, both are clear still.
    if (!fListener.waitFlagWritten)
        return;
    if (GetBool(XN_ActionActionPartStarted))
        SetBool(XN_ActionActionPartStarted, false, true);
    if (GetBool(XN_ActionTimerStarted))
        SetBool(XN_ActionTimerStarted, false, true);
    fListener.waitFlagWritten = false;
}

void TActiveAction::TListener::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    if (fieldId == XN_ActionActionPartStarted || fieldId == XN_ActionTimerStarted)
        waitFlagWritten = true;
}

void TActiveAction::Resume()
{
    if (!fPaused)
        return;
    fPaused = false;
    if (!GetBool(XN_ActionTimerStarted))
        return;
    fWaitTimer.ShiftStart(PauseStopwatch().GetElapsed());
    if (fWaitTimer.GetElapsed() < 0)
        fWaitTimer.Restart();
}

void TActiveAction::RestoreTimer(const TBrelloquinObject& saved)
{
    fPaused = false;
    fWaitTimer.Restart();
    fWaitTimer.ShiftStart(-saved.GetInt(XN_ActionPauseTime));
    fStopped = false;
}

void TActiveAction::SaveState()
{
    // The running action's own object is the record; it keeps the part, the if-depth and the
    // waiting flags already, and the wait's elapsed time is added so a load continues it.
    int elapsed = 0;
    if (GetBool(XN_ActionTimerStarted)) {
        TPerfTimer timer = fWaitTimer;
        if (fPaused)
            timer.ShiftStart(PauseStopwatch().GetElapsed());
        elapsed = timer.GetElapsed();
    }
    SetName(fSourceAction.GetName());
    SetInt(XN_ActionPauseTime, elapsed, true);
}
