// TGame: the object kind of the game object: the game-wide settings, the lists of the game's
// top-level objects and, in savegames, the game-wide runtime state; the defaults of a new game
// and the runtime values a freshly read game starts with.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TGame : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TGame)

    // The defaults of a new game: a loading, a language that is the standard language, five
    // interface classes, the window, mouse, fade, text and cache settings, and a game id.
    static void SetNewGameDefaults(const TBrelloquinObject& game);
    // Resets the runtime state after a game document has been read.
    static void OnAfterRead(const TBrelloquinObject& game);
};
