// Fuzz target: arbitrary bytes as a game document through the whole load the player does, the
// document checked as it is read: the preliminary read of the loading screens and languages, then
// the full read with link setup, ownership repairs and the upgrade of older versions with the game
// checks. What the preliminary read found must be what a read of the whole document finds.
#include "data/game/kinds/core/GameTables.h"
#include "data/game/TBrelloquinGame.h"
#include "data/model/TTable.h"
#include "data/files/TXMLReader.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace
{

// The id, order and name of every loading screen and language.
std::vector<std::tuple<int, int, int, wxString>> Preloaded(const TBrelloquinGame& game)
{
    std::vector<std::tuple<int, int, int, wxString>> objects;
    for (const int tableId : {eLoadings, eLanguages}) {
        TTable* table = nullptr;
        if (game.GetTable(tableId, table))
            table->ForEachObject([&](const TBrelloquinObject& object) {
                objects.emplace_back(tableId, object.GetId().fObjectId, object.GetOrder(), object.GetName());
            });
    }
    return objects;
}

} // namespace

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
    if (preloaded) {
        TBrelloquinGame whole;
        int wholeVersion = -1;
        if (whole.TBrelloquin::LoadFromReader(reader, wholeVersion, TBrelloquin::kGameDocument, false, nullptr,
                                              nullptr)) {
            if (wholeVersion != whole.GetCurrentVersion())
                whole.RestoreCurrentSchema();
            if (Preloaded(whole) != Preloaded(game))
                std::abort();
        }
    }
    game.LoadFromReader(reader, false, nullptr, nullptr);
    return 0;
}
