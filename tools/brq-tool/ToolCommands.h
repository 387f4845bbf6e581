// brq-tool commands: each takes the arguments behind its name and returns the exit status
// (0 done, 1 failed, 2 bad usage). Errors are reported through the log on standard error.
#pragma once

#include <wx/string.h>

#include <vector>

using TToolArguments = std::vector<wxString>;

constexpr int kToolDone = 0;
constexpr int kToolFailed = 1;
constexpr int kToolUsage = 2;

// One command of a tool program: its name, what runs it and its usage. A command that needs
// libraries the others do not (the audio stack) is a program of its own beside brq-tool, named by
// program, which runs in brq-tool's place with the same arguments: the other commands start
// without loading those libraries.
struct TToolCommand
{
    const char* name;
    int (*run)(const TToolArguments&);
    const char* usage;
    const char* program = nullptr;
};

// Sets up the base library and a log on standard error, runs the command that argv[1] names with
// the arguments behind it and returns its exit status; bad usage prints every command's usage.
int RunToolCommand(int argc, char** argv, const std::vector<TToolCommand>& commands);

extern const char* const kSoundUsage;

int PackCommand(const TToolArguments& arguments);
int ListCommand(const TToolArguments& arguments);
int ExtractCommand(const TToolArguments& arguments);
int ConvertCommand(const TToolArguments& arguments);
int ExportSqliteCommand(const TToolArguments& arguments);
int NewGameCommand(const TToolArguments& arguments);
int DumpCommand(const TToolArguments& arguments);
int PictureCommand(const TToolArguments& arguments);
int SoundCommand(const TToolArguments& arguments);
