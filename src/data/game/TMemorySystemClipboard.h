// TMemorySystemClipboard: a system clipboard that lives in the process: one content at a time,
// held as plain text and under one named format, and opened by one user at a time.
#pragma once

#include "data/game/TSystemClipboard.h"

class TMemorySystemClipboard : public TSystemClipboard
{
public:
    bool Open() override;
    void Close() override { fOpen = false; }
    bool SetText(const wxString& format, const wxString& text) override;
    bool HasFormat(const wxString& format) const override;
    bool GetText(const wxString& format, wxString& text) const override;

    bool IsOpen() const { return fOpen; }
    // The content as plain text, as any other program would see it.
    const wxString& GetPlainText() const { return fText; }

private:
    bool fOpen = false;
    bool fHasContent = false;
    wxString fFormat;
    wxString fText;
};
