// TActionService: what the engine needs of the running actions (the process-wide list of started
// actions that the action-part interpreter steps every frame). The actions room implements it and
// start-up installs it; while none is installed the engine starts and runs no actions.
#pragma once

#include "engine/scene/TServiceSlot.h"

class TBrelloquinObject;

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

    // Before a savegame is written and after one was read into the database.
    virtual void SaveActiveActions() = 0;
    virtual void LoadActiveActions() = 0;

    // Deletes every running action (the engine's end).
    virtual void DeleteAllActions() = 0;

    // Runs the rest of the running cutscene at once (Escape during a cutscene).
    virtual void SkipCutscene() = 0;
};
