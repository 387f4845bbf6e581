// TProgressEvent: progress notifications of document reading, writing and linking.
#include "data/model/TProgressEvent.h"

#include <memory>

wxDEFINE_EVENT(BRQ_EVT_PROGRESS, TProgressEvent);

// Gives wxWidgets run-time type information, which builds events with the default constructor;
// that yields a progress event with table -2.
wxIMPLEMENT_DYNAMIC_CLASS(TProgressEvent, wxEvent);

TProgressEvent::TProgressEvent(wxEventType type, int winid)
    : wxEvent(winid, type)
{
}

wxEvent* TProgressEvent::Clone() const
{
    auto* copy = new TProgressEvent(GetEventType(), wxID_ANY);
    copy->fText = fText;
    copy->fTableId = fTableId;
    copy->fFormatted = fFormatted;
    return copy;
}

void TProgressEvent::Post(wxEvtHandler* handler, const wxString& text, int tableId, bool formatted)
{
    // Without a handler, no event is built.
    if (!handler)
        return;
    // The unique_ptr holds the event until QueueEvent, which takes ownership of the event it is
    // given.
    auto event = std::make_unique<TProgressEvent>();
    event->SetText(text);
    event->SetTableId(tableId);
    event->SetFormatted(formatted);
    handler->QueueEvent(event.release());
}
