// TMemorySystemClipboard: the in-process clipboard content.
#include "data/game/TMemorySystemClipboard.h"

// A second Open fails until Close clears fOpen, so one user holds the clipboard at a time.
bool TMemorySystemClipboard::Open()
{
    if (fOpen)
        return false;
    fOpen = true;
    return true;
}

bool TMemorySystemClipboard::SetText(const wxString& format, const wxString& text)
{
    // Writing needs an open clipboard, and the new text and format replace any earlier content.
    if (!fOpen)
        return false;
    fFormat = format;
    fText = text;
    fHasContent = true;
    return true;
}

bool TMemorySystemClipboard::HasFormat(const wxString& format) const
{
    return fOpen && fHasContent && fFormat == format;
}

bool TMemorySystemClipboard::GetText(const wxString& format, wxString& text) const
{
    if (!HasFormat(format))
        return false;
    text = fText;
    return true;
}
