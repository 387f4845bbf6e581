// TProgressEvent: the event the object database posts while it reads, writes or links a
// document, so that a handler can show which table is being processed.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

class TProgressEvent;

// The one process-wide type of progress events, allocated at program start.
wxDECLARE_EVENT(BRQ_EVT_PROGRESS, TProgressEvent);

class TProgressEvent : public wxEvent
{
public:
    explicit TProgressEvent(wxEventType type = BRQ_EVT_PROGRESS, int winid = wxID_ANY);

    // A queued copy: same type, window id -1, and the text, table id and formatted flag.
    wxEvent* Clone() const override;

    // Queues a progress event for the handler (nothing without one); it is delivered when the
    // handler processes its pending events.
    static void Post(wxEvtHandler* handler, const wxString& text, int tableId, bool formatted);

    const wxString& GetText() const { return fText; }
    void SetText(const wxString& text) { fText = text; }
    // The table being processed; -1 the game object, -2 none.
    int GetTableId() const { return fTableId; }
    void SetTableId(int tableId) { fTableId = tableId; }
    // True when the text is a format with one %s for the table's name.
    bool IsFormatted() const { return fFormatted; }
    void SetFormatted(bool formatted) { fFormatted = formatted; }

private:
    wxString fText;
    int fTableId = -2;
    bool fFormatted = false;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(TProgressEvent);
};
