// TCommandLine: the switch and option table and its parse with the base library's parser.
#include "engine/shell/TCommandLine.h"

#include "engine/shell/TStartupSettings.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

namespace {

// One row of the table, which DescribeTo hands to the parser: a switch, an option or the
// parameter.
struct TCommandLineEntry
{
    wxCmdLineEntryType kind;
    const char* shortName;
    const char* longName;
    const char* description;
    wxCmdLineParamType type;
};

// No entry carries flags: switches and options are optional, the parameter is mandatory.
constexpr TCommandLineEntry kEntries[] = {
    {wxCMD_LINE_SWITCH, "w", "window", "no fullscreen", wxCMD_LINE_VAL_NONE},
    {wxCMD_LINE_SWITCH, "ns", "nosounds", "disable sounds", wxCMD_LINE_VAL_NONE},
    {wxCMD_LINE_SWITCH, "nv", "novideos", "disable videos", wxCMD_LINE_VAL_NONE},
    {wxCMD_LINE_OPTION, "s", "savegame", "load savegame", wxCMD_LINE_VAL_NUMBER},
    {wxCMD_LINE_OPTION, "g", "graphics", "graphics interface", wxCMD_LINE_VAL_STRING},
    {wxCMD_LINE_OPTION, "l", "language", "game language", wxCMD_LINE_VAL_STRING},
    {wxCMD_LINE_OPTION, "t", "temppath", "path for temporary files", wxCMD_LINE_VAL_STRING},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING},
};

// Every entry is added with flags 0; any kind other than a switch or an option is added as the
// parameter.
void DescribeTo(wxCmdLineParser& parser)
{
    for (const TCommandLineEntry& entry : kEntries)
    {
        switch (entry.kind)
        {
        case wxCMD_LINE_SWITCH:
            parser.AddSwitch(entry.shortName, entry.longName, entry.description, 0);
            break;
        case wxCMD_LINE_OPTION:
            parser.AddOption(entry.shortName, entry.longName, entry.description, entry.type, 0);
            break;
        default:
            parser.AddParam(entry.description, entry.type, 0);
            break;
        }
    }
}

// The usage goes to the process's standard error while the parser runs.
class TUsageToStderr
{
public:
    // Set returns the output it replaces, and the destructor puts it back. The redirection
    // therefore lasts only as long as this object, within Parse.
    TUsageToStderr()
        : fPrevious(wxMessageOutput::Set(&fStderr))
    {
    }
    ~TUsageToStderr() { wxMessageOutput::Set(fPrevious); }
    TUsageToStderr(const TUsageToStderr&) = delete;
    TUsageToStderr& operator=(const TUsageToStderr&) = delete;

private:
    // Declared before fPrevious, so it is constructed before its address is installed.
    wxMessageOutputStderr fStderr;
    wxMessageOutput* fPrevious;
};

} // namespace

bool TCommandLine::Parse(int argc, char** argv, TStartupSettings& settings)
{
    TUsageToStderr usage;
    wxCmdLineParser parser(argc, argv);
    DescribeTo(parser);
    // Any result other than 0 fails the parse, including a request for help; the parser has then
    // shown the usage.
    if (parser.Parse(true) != 0)
        return false;

    // Starts from the current setting, so an absent option keeps it.
    long saveGame = settings.saveGame;
    // Only the upper bound is checked here. "-s 100" shows the usage and fails, "-s 5" gives 5,
    // and a negative number becomes -1 further down.
    if (parser.Found("savegame", &saveGame) && saveGame > kMaxSaveGame)
    {
        parser.Usage();
        return false;
    }
    // The parameter is mandatory, so a successful parse always has index 0.
    settings.gameFile = parser.GetParam(0);
    if (parser.Found("window"))
        settings.fullScreen = false;
    if (parser.Found("nosounds"))
        settings.noSounds = true;
    if (parser.Found("novideos"))
        settings.noVideos = true;
    settings.saveGame = saveGame < 0 ? -1 : static_cast<int>(saveGame);
    wxString text;
    if (parser.Found("language", &text))
        settings.language = text;
    if (parser.Found("temppath", &text))
        settings.tempPath = text;
    return true;
}
