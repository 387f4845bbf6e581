// brq-tool: the command-line tool that makes and inspects the player's data files (for tests
// and demos): pack, list and extract packed containers; write new games, dump, convert and
// export game files; convert pictures to PNG and render sounds through the mixer (in the program
// brq-tool-sound beside it, which it runs for that command).
#include "ToolCommands.h"

#include "data/model/TBrelloquin.h"

namespace {

const std::vector<TToolCommand> kCommands = {
    {"pack", PackCommand,
        "pack [--kind v|s|c|m|g|i|o] [--number N] [--key TEXT | --no-key] OUTPUT [--flags F] INPUT...\n"
        "      packs files (a folder: every file below it, sorted); --flags (0 plain, 1 compressed,\n"
        "      2 scrambled, 3 both) applies to the inputs after it; the extension follows the kind"},
    {"list", ListCommand, "list [--kind K] [--key TEXT | --no-key] CONTAINER\n"
                          "      prints index, offset, stored length, original length and flags of each entry"},
    {"extract", ExtractCommand,
        "extract [--kind K] [--key TEXT | --no-key] [--raw] CONTAINER INDEX OUTPUT\n"
        "      writes one entry, unscrambled and decompressed as its flags say (or as stored with --raw)"},
    {"new-game", NewGameCommand, "new-game OUTPUT\n"
                                 "      writes the document of a new, empty game"},
    {"dump", DumpCommand, "dump GAME\n"
                          "      prints the data version, then each table's name, id and number of objects"},
    {"convert", ConvertCommand, "convert INPUT OUTPUT.xml\n"
                                "      loads a game document of data version 99 to 121 and writes it as version 121"},
    {"export-sqlite", ExportSqliteCommand, "export-sqlite INPUT OUTPUT.db\n"
                                          "      loads a game document and exports it into a new SQLite file"},
    {"picture", PictureCommand,
        "picture [--container FILE [--key TEXT | --no-key]] INPUT OUTPUT.png\n"
        "      decodes a PCX, GIF, JPEG or PNG picture (with --container, INPUT may be an entry path\n"
        "      of that container) and writes it as PNG"},
    {"sound", nullptr, kSoundUsage, "brq-tool-sound"},
};

} // namespace

int main(int argc, char** argv)
{
    // Games are read and written whole, never edited: like the player, the tool keeps no record
    // of the links that point at each object.
    TBrelloquin::DisableIncomingLinks(true);
    return RunToolCommand(argc, argv, kCommands);
}
