// The start of every brq-tool program: the base library, the log and the choice of the command.
#include "ToolCommands.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

void PrintUsage(const std::vector<TToolCommand>& commands)
{
    std::fprintf(stderr, "usage: brq-tool COMMAND ARGUMENTS\n");
    for (const TToolCommand& command : commands)
        std::fprintf(stderr, "  brq-tool %s\n", command.usage);
    std::fprintf(stderr, "The key defaults to the data-file key (the savegame key for kind g); the environment\n"
                         "variables BRELLOQUIN_DATA_KEY and BRELLOQUIN_SAVEGAME_KEY override them.\n");
}

// Runs the program of that name beside this one in this one's place; returns only when it cannot.
int RunProgramBeside(const char* program, char** argv)
{
    // readlink does not add a terminating null, so one byte is kept free for the one written after
    // it; a result of -1 (failure) or 0 is refused.
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
    {
        wxLogSysError("Could not find the folder of brq-tool to run %s", program);
        return kToolFailed;
    }
    self[length] = '\0';
    wxFileName path(wxString(self, *wxConvFileName));
    // Keeps the folder of the running executable and swaps only the file name, so a program at
    // /dir/brq-tool with program X becomes /dir/X.
    path.SetFullName(program);
    std::string name(path.GetFullPath().fn_str());
    // The new program sees its own path as argv[0] but gets every other argument unchanged, the
    // command name included.
    argv[0] = name.data();
    // On success execv replaces this process and never returns, so the lines below run only on
    // failure.
    execv(name.c_str(), argv);
    wxLogSysError("Could not run %s", path.GetFullPath());
    return kToolFailed;
}

} // namespace

const char* const kSoundUsage =
    "sound [--container FILE] [--key TEXT | --no-key] [--volume PERCENT] [--pan PERCENT] [--seconds N]\n"
    "      IN OUT.wav\n"
    "      plays a sound file (or an entry path of the container) through the mixer and writes\n"
    "      what it renders as a 16-bit stereo WAV; without --seconds, until the sound ends";

int RunToolCommand(int argc, char** argv, const std::vector<TToolCommand>& commands)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return kToolFailed;
    wxLogStderr log;
    // The previous target is restored before returning, because log is a local that dies with this
    // function.
    wxLog* previous = wxLog::SetActiveTarget(&log);
    wxLog::DisableTimestamp();

    // Stays kToolUsage when no command is given, none matches, or the command itself returns
    // kToolUsage; each case prints the usage.
    int status = kToolUsage;
    if (argc >= 2)
    {
        TToolArguments arguments;
        for (int i = 2; i < argc; i++)
            arguments.push_back(wxString(argv[i], *wxConvFileName));
        // The loop does not stop at the first match, so if names repeat, the last matching
        // command's status is kept.
        for (const TToolCommand& command : commands)
            if (wxString(argv[1]) == command.name)
                status = command.program ? RunProgramBeside(command.program, argv) : command.run(arguments);
    }
    if (status == kToolUsage)
        PrintUsage(commands);
    wxLog::SetActiveTarget(previous);
    return status;
}
