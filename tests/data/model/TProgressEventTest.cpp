// Tests of the progress event: its defaults, its queued copy and delivery through an event handler.
#include "data/model/TProgressEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TProgressEvent, NewEventHasTheProgressTypeAndNoTable)
{
    const TProgressEvent event;
    EXPECT_NE(BRQ_EVT_PROGRESS, wxEVT_NULL);
    EXPECT_EQ(event.GetEventType(), BRQ_EVT_PROGRESS);
    EXPECT_EQ(event.GetId(), -1);
    EXPECT_TRUE(event.GetText().empty());
    // A new event holds table id -2, not the -1 the clone test sets explicitly.
    EXPECT_EQ(event.GetTableId(), -2);
    EXPECT_FALSE(event.IsFormatted());
}

TEST(TProgressEvent, CloneCopiesTextTableAndFlagWithWindowIdMinusOne)
{
    TProgressEvent event(BRQ_EVT_PROGRESS, 7);
    event.SetText("ProgressSetupLinks%s");
    event.SetTableId(-1);
    event.SetFormatted(true);

    // Clone hands back a new wxEvent that the caller owns, kept here in a unique_ptr. The cast
    // checks it is still a TProgressEvent.
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<TProgressEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEventType(), BRQ_EVT_PROGRESS);
    // The clone's id is -1 although the event was built with 7.
    EXPECT_EQ(copy->GetId(), -1);
    EXPECT_EQ(copy->GetText(), "ProgressSetupLinks%s");
    EXPECT_EQ(copy->GetTableId(), -1);
    EXPECT_TRUE(copy->IsFormatted());
}

TEST(TProgressEvent, QueuedCopyOutlivesTheSendersEvent)
{
    wxEvtHandler handler;
    wxString received;
    int receivedTable = 0;
    handler.Bind(BRQ_EVT_PROGRESS, [&](TProgressEvent& event) {
        received = event.GetText();
        receivedTable = event.GetTableId();
    });

    {
        TProgressEvent event;
        event.SetText("ProgressLoad%s");
        event.SetTableId(14);
        // AddPendingEvent queues a copy, so changing the text afterwards and then destroying the
        // event leave the delivered text as posted.
        handler.AddPendingEvent(event);
        event.SetText("changed after posting");
    }
    // Nothing is delivered until ProcessPendingEvents runs the queue.
    EXPECT_TRUE(received.empty());

    handler.ProcessPendingEvents();
    EXPECT_EQ(received, "ProgressLoad%s");
    EXPECT_EQ(receivedTable, 14);
}

} // namespace
