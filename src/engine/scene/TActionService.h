// TActionService: what the engine needs of the running actions (the process-wide list of started
// actions that the action-part interpreter steps every frame). The actions room implements it and
// start-up installs it; while none is installed the engine starts and runs no actions.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "engine/scene/TServiceSlot.h"


// Actions assembled while playing (the action of a dialog's chosen line) are not in the game file
// that a savegame is restored onto: a savegame names such an action by what it was assembled from,
// and a restore assembles it again from that.
class TAssembledActions
{
public:
    virtual ~TAssembledActions() = default;
    // What a savegame names for the running action's action: what it was assembled from, or the
    // action itself.
    virtual TBrelloquinObject GetSavedName(const TBrelloquinObject& action) const = 0;
    // The action that a savegame's name stands for: one assembled again from it, or the named
    // object itself.
    virtual TBrelloquinObject AssembleAgain(const TBrelloquinObject& saved) = 0;
};

class TActionService : public TServiceSlot<TActionService>
{
public:
    virtual ~TActionService() = default;

    // Starts an action (a handle of an Actions object), or finds the running action of the same
    // action. The result is the running action, a handle of its ActiveActions object, or null
    // when the action could not be started (an empty handle).
    virtual TBrelloquinObject* StartAction(const TBrelloquinObject& action) = 0;
    // Whether a running action of that action is listed and not stopped.
    virtual bool IsActionRunning(const TBrelloquinObject& action) const = 0;

    // One step of every running action; then the stopped ones are deleted.
    virtual void RunAllActions() = 0;
    virtual void PurgeStoppedActions() = 0;

    // While a menu scene is shown.
    virtual void PauseAllActions() = 0;
    virtual void ResumeAllActions() = 0;

    // Before a savegame is written: every running action stores its state in its ActiveActions
    // record. The records of stopped actions are left out of the savegame and assembled actions
    // are named by what they came from (assembled may be null) until EndSaveActiveActions, once
    // the savegame is written, puts the records back as they were.
    virtual void SaveActiveActions(const TAssembledActions* assembled) = 0;
    virtual void EndSaveActiveActions() = 0;
    // After a savegame was read into the database: the saved actions run again where they were.
    virtual void LoadActiveActions(TAssembledActions* assembled) = 0;

    // Deletes every running action (the engine's end).
    virtual void DeleteAllActions() = 0;

    // Runs the rest of the running cutscene at once (Escape during a cutscene).
    virtual void SkipCutscene() = 0;
};
