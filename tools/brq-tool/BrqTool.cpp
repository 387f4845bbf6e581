// brq-tool: the command-line tool that makes and inspects the player's data files (for tests
// and demos): pack, list and extract packed containers; write new games, dump, convert and
// export game files; convert pictures to PNG and render sounds through the mixer.
#include "ToolCommands.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

namespace {

struct TCommand
{
    const char* name;
    int (*run)(const TToolArguments&);
    const char* usage;
};

const TCommand kCommands[] = {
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
    {"sound", SoundCommand,
        "sound [--container FILE] [--key TEXT | --no-key] [--volume PERCENT] [--pan PERCENT] [--seconds N]\n"
        "      IN OUT.wav\n"
        "      plays a sound file (or an entry path of the container) through the mixer and writes\n"
        "      what it renders as a 16-bit stereo WAV; without --seconds, until the sound ends"},
};

void PrintUsage()
{
    std::fprintf(stderr, "usage: brq-tool COMMAND ARGUMENTS\n");
    for (const TCommand& command : kCommands)
        std::fprintf(stderr, "  brq-tool %s\n", command.usage);
    std::fprintf(stderr, "The key defaults to the data-file key (the savegame key for kind g); the environment\n"
                         "variables BRELLOQUIN_DATA_KEY and BRELLOQUIN_SAVEGAME_KEY override them.\n");
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return kToolFailed;
    wxLogStderr log;
    wxLog* previous = wxLog::SetActiveTarget(&log);
    wxLog::DisableTimestamp();

    int status = kToolUsage;
    if (argc >= 2)
    {
        TToolArguments arguments;
        for (int i = 2; i < argc; i++)
            arguments.push_back(wxString(argv[i], *wxConvFileName));
        for (const TCommand& command : kCommands)
            if (wxString(argv[1]) == command.name)
                status = command.run(arguments);
    }
    if (status == kToolUsage)
        PrintUsage();
    wxLog::SetActiveTarget(previous);
    return status;
}
