// brq-tool extract: one entry of a container into a file, unscrambled and decompressed as its
// flags say, or raw as stored.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/files/TComposedFile.h"

#include <wx/log.h>

int ExtractCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    bool raw = false;
    std::vector<wxString> positional;
    // --raw takes no value, so it answers 1 argument consumed; every other option is left to the
    // shared parsing.
    const auto ownOption = [&](const wxString& option, const wxString*) {
        if (option != "--raw")
            return 0;
        raw = true;
        return 1;
    };
    if (!options.Parse(arguments, ownOption, positional))
        return kToolUsage;
    int index;
    // The index only has to be a number here; whether it exists is decided by OpenEntry, whose
    // failure prints the entry count.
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
    // A short read of the stored bytes fails the command.
    if (entry.ReadAll(bytes, 0) != entry.GetLength())
    {
        wxLogError("Could not read entry %d of '%s'", index, positional[0]);
        return kToolFailed;
    }
    // Undone in order: unscramble first, then decompress to the original length the entry records;
    // --raw skips both.
    if (!raw && entry.IsScrambled())
        bytes.Unscramble(entry.GetKeyString());
    if (!raw && entry.IsCompressed() && !bytes.Deompress(entry.GetOriginalLength()))
        return kToolFailed;

    TDataFile output;
    if (!output.OpenWrite(positional[2]))
        return kToolFailed;
    // A partial write discards the output file instead of leaving a truncated one.
    if (output.WriteBuffer(bytes) != bytes.GetLength())
    {
        output.Discard();
        return kToolFailed;
    }
    return output.Close() ? kToolDone : kToolFailed;
}
