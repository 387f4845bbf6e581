// TActiveAction: one running action. It is a handle of its ActiveActions object, which holds the
// current part, the if-depth and the waiting flags that a savegame keeps, and owns that object:
// deleting the running action deletes it. Run steps the action's parts in one frame.
#pragma once

#include "data/game/kinds/world/TActiveActionObject.h"
#include "data/model/TFieldListener.h"
#include "data/files/TPerfTimer.h"

struct TCutsceneContext;

class TActiveAction : public TActiveActionObject
{
public:
    // Parts handled in one call before the action counts as caught in an endless loop.
    static constexpr int kMaxPartsPerCall = 10000;

    // The record is an object of table ActiveActions; action is the action it executes.
    TActiveAction(const TBrelloquinObject& record, const TBrelloquinObject& action);
    // Deletes the ActiveActions object.
    ~TActiveAction() override;
    TActiveAction(const TActiveAction&) = delete;
    TActiveAction& operator=(const TActiveAction&) = delete;

    // Handles parts until one waits, the action stops or its parts end; skip runs a skipped
    // cutscene's parts, where nothing waits.
    void Run(bool skip, TCutsceneContext* context);
    // Ends a pause; a running wait leaves the paused time out.
    void Resume();
    // After a savegame load: the wait continues from the saved ActionPauseTime of saved.
    void RestoreTimer(const TBrelloquinObject& saved);
    // Before a savegame is written: the elapsed wait goes into ActionPauseTime.
    void SaveState();

    const TBrelloquinObject& GetSourceAction() const { return fSourceAction; }
    bool IsPaused() const { return fPaused; }
    bool IsStopped() const { return fStopped; }
    void SetPaused(bool paused) { fPaused = paused; }
    // Stopping leaves the current part.
    void SetStopped(bool stopped);
    TPerfTimer& GetWaitTimer() { return fWaitTimer; }

private:
    // Every way of leaving a part (advance, jump, skip, stop) clears the flags its waiting set, so
    // that the next part that waits begins afresh.
    void LeavePart();

    // Listens to the ActiveActions object. Nothing reacts to its fields; it notes only that a
    // waiting flag has been written, so that leaving a part reads the flags only then (every part
    // of an action leaves, and most never wait).
    struct TListener : TFieldListener
    {
        void OnFieldChanged(int, int fieldId, const TBrelloquinObject*) override;
        // A record made or read before the running action may hold either flag set.
        bool waitFlagWritten = true;
    };

    bool fPaused = false;
    bool fStopped = false;
    TPerfTimer fWaitTimer;
    TBrelloquinObject fSourceAction;
    TListener fListener;
};
