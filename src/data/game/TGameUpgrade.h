// TGameUpgrade: brings a game just read from a document of data version 99 to 120 up to the
// current version 121 step by step, repairs what every load repairs, and checks the game before
// it may run.
#pragma once

class TBrelloquin;

class TGameUpgrade
{
public:
    // False when the version is refused or the game has scenes but no first character. Runs
    // while the schema is registered for (fileVersion, 121), so older values can still be read.
    static bool Run(TBrelloquin& game, int fileVersion, bool skipGameChecks);
};
