// TPlayerGame: the engine as a game runs it. It listens to the game object, so that a write with
// notification to a field of the running game (by an action part, a script, the console or a
// restored game) changes what the player shows: scene, character, scrolling, cursor, command,
// language, hold time and quake.
#pragma once

#include "data/model/TFieldListener.h"
#include "engine/shell/TPlayerEngine.h"

class TPlayerGame : public TPlayerEngine, public TFieldListener
{
public:
    TPlayerGame() = default;
    // Stops listening to the game object.
    ~TPlayerGame() override;

    // Starts listening to the game object (once the game is initialised: the writes of game start
    // are applied directly).
    void RegisterGameListener();
    // Fields the engine does not follow are ignored.
    void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;
};
