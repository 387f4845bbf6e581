// TToolOptions: the options shared by brq-tool commands: the container kind and the key string.
// Key strings are never printed.
#pragma once

#include <wx/string.h>

class TToolOptions
{
public:
    // Consumes the option at arguments[at] (and its value) when it is a shared one: --kind LETTER,
    // --key TEXT, --no-key. Returns the arguments consumed (0 for none, -1 for a bad value).
    int Consume(const wxString& option, const wxString* value);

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
