// brq-tool dump: reads a game document and prints its data version and, in registration order,
// every table with its id and number of objects.
#include "ToolCommands.h"

#include "data/game/TBrelloquinGame.h"
#include "data/model/TTable.h"
#include "data/files/TXMLReader.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>

int DumpCommand(const TToolArguments& arguments)
{
    if (arguments.size() != 1 || arguments[0].StartsWith("--"))
    {
        wxLogError("dump needs a game file and nothing else");
        return kToolUsage;
    }
    TBrelloquinGame game;
    TXMLReader reader;
    int version = -1;
    const wxFileName path(arguments[0]);
    if (!game.Load(path, reader, version) ||
        !game.LoadFromReader(reader, version, TBrelloquin::kGameDocument, false, nullptr, nullptr))
        return kToolFailed;
    std::printf("version\t%d\n", version);
    std::printf("table\tid\tobjects\n");
    for (const TTable* table : game.GetTablesInOrder())
    {
        const wxString& name = game.GetTablePluralName(table->GetTableId(), false);
        std::printf("%s\t%d\t%d\n", static_cast<const char*>(name.utf8_str()), table->GetTableId(), table->GetCount());
    }
    return kToolDone;
}
