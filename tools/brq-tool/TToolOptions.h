// TToolOptions: the options shared by brq-tool commands: the container kind and the key string.
// Key strings are never printed.
#pragma once

#include "ToolCommands.h"

#include <wx/string.h>

#include <functional>
#include <vector>

class TToolOptions
{
public:
    // Consumes the option at arguments[at] (and its value) when it is a shared one: --kind LETTER,
    // --key TEXT, --no-key. Returns the arguments consumed (0 for none, -1 for a bad value).
    int Consume(const wxString& option, const wxString* value);

    // A command's own option: answers the arguments it consumed (0: not its own, -1: a bad value,
    // already logged).
    using TOwnOption = std::function<int(const wxString& option, const wxString* value)>;
    // Reads the shared options, the command's own through ownOption, and the positional
    // arguments; false on bad usage (logged), an unknown option included.
    bool Parse(const TToolArguments& arguments, const TOwnOption& ownOption, std::vector<wxString>& positional);

    int GetKind() const { return fKind; }
    // The explicit key, else none with --no-key, else the savegame key for kind g and the data-file
    // key for every other kind.
    wxString GetKeyString() const;

    // A whole decimal number, nothing else.
    static bool ParseNumber(const wxString& text, int& value);

private:
    int fKind = 0;
    bool fKeyGiven = false;
    wxString fKey;
};
