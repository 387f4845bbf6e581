// Fuzz target: arbitrary bytes as a game document through the whole load the player does, the
// document checked as it is read: the preliminary read of the loading screens and languages, then
// the full read with link setup, ownership repairs and the upgrade of older versions with the game
// checks.
#include "data/game/TBrelloquinGame.h"
#include "data/files/TXMLReader.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TXMLReader reader;
    if (!reader.LoadFromBytes(data, size, TXMLReader::ECheck::eAsRead))
        return 0;
    TBrelloquinGame game;
    int version = -1;
    const bool preloaded = game.Read(TBrelloquin::kGameDocument, reader, version, false, true, nullptr, nullptr);
    if (preloaded && version != game.GetCurrentVersion())
        game.RestoreCurrentSchema();
    game.LoadFromReader(reader, false, nullptr, nullptr);
    return 0;
}
