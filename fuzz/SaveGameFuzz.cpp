// Fuzz target: arbitrary bytes as a savegame read over a small game through the game loader (the
// check of the whole savegame, the read itself with link setup and repairs, the savegame upgrade
// of its version). Each input starts from the same new game; a savegame that is refused must
// leave it as it was.
#include "FuzzInputFile.h"
#include "SmallGame.h"

#include "data/files/TXMLWriter.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The game's state as its savegame document.
std::string SaveGameText(TBrelloquinGame& game)
{
    TXMLWriter writer;
    if (!game.SaveSaveGame(writer, wxFileName("state.xml")))
        return std::string();
    const TMemoryBuffer& buffer = writer.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

} // namespace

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
    const std::string before = SaveGameText(game);
    int version = -1;
    if (!game.LoadSaveGame(wxFileName(FuzzInputFile::Write(data, size)), wxFileName(), &version) &&
        SaveGameText(game) != before)
        __builtin_trap();
    return 0;
}
