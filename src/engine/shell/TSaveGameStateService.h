// TSaveGameStateService: what the savegame operations need of the engine's texts, dialog display
// and interfaces, which keep running state of their own: storing it into the game object before
// a savegame is written, and rebuilding from the game as read after a restore. The parts of the
// engine that show texts, dialogs and interfaces implement it and install it; while none is
// installed a savegame carries only what the database, actions, animations and characters hold.
#pragma once

#include "engine/scene/TServiceSlot.h"

class TBrelloquinObject;

class TSaveGameStateService : public TServiceSlot<TSaveGameStateService>
{
public:
    virtual ~TSaveGameStateService() = default;

    // Before writing: GameDialog := the dialog shown (without notification); the current and
    // every background text store their elapsed times.
    virtual void StoreRunningState(const TBrelloquinObject& gameObject) = 0;
    // After reading, first: every displayed text is stopped and deleted.
    virtual void PurgeTexts() = 0;
    // The dialog display shows GameDialog.
    virtual void RestoreDialog(const TBrelloquinObject& gameObject) = 0;
    // A text display per ActiveTexts object with a saved text, continuing from its saved time;
    // the one of GameCurrentText becomes the current text, the others background texts.
    virtual void RestoreTexts(const TBrelloquinObject& gameObject) = 0;
    // Every interface re-applies its stored state.
    virtual void RestoreInterfaces() = 0;
};
