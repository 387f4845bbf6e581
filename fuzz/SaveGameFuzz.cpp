// Fuzz target: arbitrary bytes as a savegame read over a small game through the game loader (the
// trial read on a copy of the game, the read itself with link setup and repairs, the savegame
// upgrade of its version). Each input starts from the same new game.
#include "FuzzInputFile.h"
#include "SmallGame.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    wxLog::EnableLogging(false);
    FuzzInputFile::Path(".xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBrelloquinGame game;
    SmallGame::Populate(game);
    int version = -1;
    game.LoadSaveGame(wxFileName(FuzzInputFile::Write(data, size)), wxFileName(), &version);
    return 0;
}
