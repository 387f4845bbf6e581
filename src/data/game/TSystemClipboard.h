// TSystemClipboard: what the clipboard transfer needs of the operating system's clipboard: open
// and close it, and put or take a text offered under a named format.
#pragma once

#include <wx/string.h>

class TSystemClipboard
{
public:
    virtual ~TSystemClipboard() = default;

    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Replaces the content with text, offered as plain text and under the format; false when refused.
    virtual bool SetText(const wxString& format, const wxString& text) = 0;
    virtual bool HasFormat(const wxString& format) const = 0;
    // The text offered under the format; false when there is none.
    virtual bool GetText(const wxString& format, wxString& text) const = 0;
};
