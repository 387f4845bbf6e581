// brq-tool commands: each takes the arguments behind its name and returns the exit status
// (0 done, 1 failed, 2 bad usage). Errors are reported through the log on standard error.
#pragma once

#include <wx/string.h>

#include <vector>

using TToolArguments = std::vector<wxString>;

constexpr int kToolDone = 0;
constexpr int kToolFailed = 1;
constexpr int kToolUsage = 2;

int PackCommand(const TToolArguments& arguments);
int ListCommand(const TToolArguments& arguments);
int ExtractCommand(const TToolArguments& arguments);
int ConvertCommand(const TToolArguments& arguments);
int ExportSqliteCommand(const TToolArguments& arguments);
int NewGameCommand(const TToolArguments& arguments);
int DumpCommand(const TToolArguments& arguments);
int PictureCommand(const TToolArguments& arguments);
int SoundCommand(const TToolArguments& arguments);
