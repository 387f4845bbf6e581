// OlderGameWriter: builds games of an older data version for the upgrade tests. While a test
// fills the game the schema is registered for (version, 121), so the fields that version had are
// there to set, and the document is then written as that version wrote it.
#pragma once

#include "data/model/TDataGroup.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"
#include "data/game/GameTestDatabase.h"

#include <string>

namespace gametest {

class TOlderGame
{
public:
    explicit TOlderGame(int version) : fVersion(version)
    {
        fDb.RegisterSchema(version, 121);
        fDb.AllocateObsoleteBlocks();
    }
    ~TOlderGame()
    {
        if (!fWritten)
            fDb.RestoreCurrentSchema();
    }
    TOlderGame(const TOlderGame&) = delete;
    TOlderGame& operator=(const TOlderGame&) = delete;

    TGameTestDatabase& Db() { return fDb; }

    // The game document as a game of the version wrote it: its fields and its tables only. The
    // schema returns to the current version afterwards, before any other database reads.
    std::string Write()
    {
        TXMLWriter writer;
        writer.SetSaveGame(false);
        writer.Begin(wxFileName());
        writer.SetVersions(fVersion, fVersion);
        writer.WriteDeclaration();
        writer.BeginStartTag(XN_BrelloquinAdventure);
        writer.WriteAttribute(XN_version, TXMLValue(fVersion));
        writer.EndStartTag(true);
        fDb.GetGameTableClass()->SelectFields(false, false, false);
        TBrelloquinObject game = fDb.Game();
        game.GetDataGroup()->WriteXML(writer);
        for (TTable* table : fDb.GetTablesInOrder()) {
            table->GetTableClass()->SelectFields(false, false, false);
            table->WriteXML(writer);
        }
        writer.CloseElement(XN_BrelloquinAdventure);
        writer.Finish(false);
        fDb.RestoreCurrentSchema();
        fWritten = true;
        const TMemoryBuffer& buffer = writer.GetBuffer();
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
    }

private:
    int fVersion;
    bool fWritten = false;
    TGameTestDatabase fDb;
};

} // namespace gametest
