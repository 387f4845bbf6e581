// brq-tool extract: one entry of a container into a file, unscrambled and decompressed as its
// flags say, or raw as stored.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/TComposedFile.h"

#include <wx/log.h>

int ExtractCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    bool raw = false;
    std::vector<wxString> positional;
    for (size_t at = 0; at < arguments.size(); at++)
    {
        const wxString* value = at + 1 < arguments.size() ? &arguments[at + 1] : nullptr;
        const int consumed = options.Consume(arguments[at], value);
        if (consumed < 0)
            return kToolUsage;
        if (consumed > 0)
            at += consumed - 1;
        else if (arguments[at] == "--raw")
            raw = true;
        else if (arguments[at].StartsWith("--"))
        {
            wxLogError("Unknown option %s", arguments[at]);
            return kToolUsage;
        }
        else
            positional.push_back(arguments[at]);
    }
    int index;
    if (positional.size() != 3 || !TToolOptions::ParseNumber(positional[1], index))
    {
        wxLogError("extract needs a container file, an entry index and an output file");
        return kToolUsage;
    }

    TComposedFile container;
    if (!container.Open(positional[0], options.GetKeyString(), -1))
        return kToolFailed;
    TDataFile entry;
    if (!container.OpenEntry(entry, positional[0], index))
    {
        wxLogError("No entry %d in '%s' (%d entries)", index, positional[0], container.GetEntryCount());
        return kToolFailed;
    }
    TMemoryBuffer bytes;
    if (entry.ReadAll(bytes, 0) != entry.GetLength())
    {
        wxLogError("Could not read entry %d of '%s'", index, positional[0]);
        return kToolFailed;
    }
    if (!raw && entry.IsScrambled())
        bytes.Unscramble(entry.GetKeyString());
    if (!raw && entry.IsCompressed() && !bytes.Deompress(entry.GetOriginalLength()))
        return kToolFailed;

    TDataFile output;
    if (!output.OpenWrite(positional[2]))
        return kToolFailed;
    if (output.WriteBuffer(bytes) != bytes.GetLength())
    {
        output.Discard();
        return kToolFailed;
    }
    return output.Close() ? kToolDone : kToolFailed;
}
