// brq-tool pack: builds a container from files and folders, each entry stored as its flags say.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/files/TComposedFile.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>

namespace {

// A folder contributes every file below it, in the order of their sorted paths.
void AddInputs(const wxString& input, std::vector<wxString>& files)
{
    // A path that is not a folder is passed on as given, even if it does not exist; AddFile then
    // reports it.
    if (!wxFileName::DirExists(input))
    {
        files.push_back(input);
        return;
    }
    wxArrayString found;
    // With wxDIR_DIRS the search descends into subfolders, but only files are listed.
    wxDir::GetAllFiles(input, &found, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    // Sorting makes the entry order, and so the indices, independent of the order the file system
    // lists them in.
    found.Sort();
    for (const wxString& file : found)
        files.push_back(file);
}

} // namespace

int PackCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    int number = -1;
    int flags = 0;
    wxString output;
    struct TInput
    {
        wxString path;
        int flags;
    };
    std::vector<TInput> inputs;
    // Pack walks the arguments itself instead of using Parse, because --flags holds only for the
    // inputs that follow it: "--flags 1 a --flags 0 b" packs a compressed and b plain.
    for (size_t at = 0; at < arguments.size(); at++)
    {
        const wxString& argument = arguments[at];
        const wxString* value = at + 1 < arguments.size() ? &arguments[at + 1] : nullptr;
        // Shared options come first; 2 consumed means an option with its value, so the value is
        // skipped.
        const int consumed = options.Consume(argument, value);
        if (consumed < 0)
            return kToolUsage;
        if (consumed > 0)
        {
            at += consumed - 1;
            continue;
        }
        if (argument == "--number" || argument == "--flags")
        {
            int parsed;
            // --number accepts -1 and above. --flags must stay within the known flag bits, so -1
            // is also refused there.
            if (!value || !TToolOptions::ParseNumber(*value, parsed)
                || (argument == "--flags" && (parsed & ~TDataFile::kKnownFlags) != 0) || parsed < -1)
            {
                wxLogError("%s needs a number (flags: 0 to 3)", argument);
                return kToolUsage;
            }
            (argument == "--number" ? number : flags) = parsed;
            at++;
        }
        else if (argument.StartsWith("--"))
        {
            wxLogError("Unknown option %s", argument);
            return kToolUsage;
        }
        else if (output.empty())
            output = argument;
        else
        {
            std::vector<wxString> files;
            AddInputs(argument, files);
            for (const wxString& file : files)
                inputs.push_back({file, flags});
        }
    }
    if (output.empty())
    {
        wxLogError("pack needs an output file");
        return kToolUsage;
    }

    TComposedFile container;
    container.Reset(number, options.GetKind());
    for (const TInput& input : inputs)
    {
        wxString entryPath;
        if (!container.AddFile(input.path, entryPath, input.flags, false))
            return kToolFailed;
        // The entry just added is the last one, so its index is the count minus one.
        std::printf("%d\t%s\n", container.GetEntryCount() - 1, static_cast<const char*>(entryPath.utf8_str()));
    }
    if (!container.Write(output, options.GetKeyString()))
        return kToolFailed;
    // Write may change the extension to suit the kind, so the path actually written is asked for
    // again.
    std::printf("wrote %s\n", static_cast<const char*>(container.GetWritePath(output).GetFullPath().utf8_str()));
    return kToolDone;
}
