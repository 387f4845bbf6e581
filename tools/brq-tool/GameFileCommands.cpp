// brq-tool convert and export-sqlite: load a game document of any supported version (upgraded
// to the current one), then write it as a current game document or export it into SQLite.
#include "ToolCommands.h"

#include "data/game/TBrelloquinGame.h"
#include "data/files/TXMLReader.h"

#include <wx/log.h>

namespace {

// Reads both paths, absolute from the current folder: loading moves into the game's folder.
bool ParsePaths(const TToolArguments& arguments, const char* command, wxFileName& input, wxFileName& output)
{
    if (arguments.size() != 2 || arguments[0].StartsWith("--") || arguments[1].StartsWith("--")) {
        wxLogError("%s needs an input game document and an output file", command);
        return false;
    }
    input = wxFileName(arguments[0]);
    output = wxFileName(arguments[1]);
    input.MakeAbsolute();
    output.MakeAbsolute();
    return true;
}

// The whole game, upgraded; the run-time checks are left to the player.
bool LoadGame(TBrelloquinGame& game, const wxFileName& input)
{
    TXMLReader reader;
    if (!game.Load(input, reader) || !game.LoadFromReader(reader, true, nullptr, nullptr)) {
        wxLogError("Could not load the game %s", input.GetFullPath());
        return false;
    }
    return true;
}

} // namespace

int ConvertCommand(const TToolArguments& arguments)
{
    wxFileName input, output;
    if (!ParsePaths(arguments, "convert", input, output))
        return kToolUsage;
    TBrelloquinGame game;
    if (!LoadGame(game, input))
        return kToolFailed;
    if (!game.SaveFile(output, nullptr)) {
        wxLogError("Could not write %s", output.GetFullPath());
        return kToolFailed;
    }
    return kToolDone;
}

int ExportSqliteCommand(const TToolArguments& arguments)
{
    wxFileName input, output;
    if (!ParsePaths(arguments, "export-sqlite", input, output))
        return kToolUsage;
    TBrelloquinGame game;
    if (!LoadGame(game, input))
        return kToolFailed;
    if (!game.ExportSQL(output, nullptr)) {
        wxLogError("Could not export the game into %s", output.GetFullPath());
        return kToolFailed;
    }
    return kToolDone;
}
