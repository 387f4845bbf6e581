// TScrambleKeys: the two key strings that scramble packed containers, the data-file tag of the
// game's containers and the savegame password. Defaults live here; the environment variables
// BRELLOQUIN_DATA_KEY and BRELLOQUIN_SAVEGAME_KEY override them. Never log these values.
#pragma once

#include <wx/string.h>

class TScrambleKeys
{
public:
    // 8 characters by default; the key of the game's containers (kinds v, s, c, i, m, o).
    static wxString GetDataFileKey();
    // 13 characters by default; the key of savegame containers (kind g).
    static wxString GetSaveGameKey();
};
