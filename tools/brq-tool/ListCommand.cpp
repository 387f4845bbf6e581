// brq-tool list: the table of a container, one entry a line.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/files/TComposedFile.h"

#include <wx/log.h>

#include <cstdio>

int ListCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    std::vector<wxString> positional;
    // No own options, so only --kind, --key and --no-key are accepted.
    if (!options.Parse(arguments, nullptr, positional))
        return kToolUsage;
    if (positional.size() != 1)
    {
        wxLogError("list needs one container file");
        return kToolUsage;
    }
    const wxString& container = positional[0];

    TComposedFile file;
    // The key is the one the options pick: the savegame key for kind g and the data-file key
    // otherwise, unless --key or --no-key is given.
    if (!file.Open(container, options.GetKeyString(), -1))
        return kToolFailed;
    std::printf("index\toffset\tstored\toriginal\tflags\n");
    const std::vector<TComposedFileEntry>& entries = file.GetEntries();
    // The printed index is the vector position, the same number extract takes.
    for (size_t i = 0; i < entries.size(); i++)
        std::printf("%zu\t%d\t%d\t%d\t%d\n", i, entries[i].offset, entries[i].storedLength, entries[i].originalLength,
            entries[i].flags);
    return kToolDone;
}
