// TSaveGameUpgrade: completes a game database that just read a savegame of an older data version:
// fills the runtime fields that savegame lacks and carries its older runtime values over to the
// fields that took their place.
#pragma once

class TBrelloquin;

class TSaveGameUpgrade
{
public:
    // Always true.
    static bool Run(TBrelloquin& game, int saveVersion);
};
