// brq-tool list: the table of a container, one entry a line.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/TComposedFile.h"

#include <wx/log.h>

#include <cstdio>

int ListCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    wxString container;
    for (size_t at = 0; at < arguments.size(); at++)
    {
        const wxString* value = at + 1 < arguments.size() ? &arguments[at + 1] : nullptr;
        const int consumed = options.Consume(arguments[at], value);
        if (consumed < 0)
            return kToolUsage;
        if (consumed > 0)
            at += consumed - 1;
        else if (container.empty() && !arguments[at].StartsWith("--"))
            container = arguments[at];
        else
        {
            wxLogError("Unexpected argument %s", arguments[at]);
            return kToolUsage;
        }
    }
    if (container.empty())
    {
        wxLogError("list needs a container file");
        return kToolUsage;
    }

    TComposedFile file;
    if (!file.Open(container, options.GetKeyString(), -1))
        return kToolFailed;
    std::printf("index\toffset\tstored\toriginal\tflags\n");
    const std::vector<TComposedFileEntry>& entries = file.GetEntries();
    for (size_t i = 0; i < entries.size(); i++)
        std::printf("%zu\t%d\t%d\t%d\t%d\n", i, entries[i].offset, entries[i].storedLength, entries[i].originalLength,
            entries[i].flags);
    return kToolDone;
}
