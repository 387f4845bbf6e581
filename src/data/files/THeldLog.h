// THeldLog: holds back the messages logged while it is the active log target, until a piece of
// work is known to have come out: then they are passed on in their order, or dropped when the
// work failed in a way that one message of its own explains.
#pragma once

#include <wx/log.h>

#include <vector>

class THeldLog : public wxLog
{
public:
    // Becomes the active log target.
    THeldLog();
    // Passes on what is still held and gives the target back.
    ~THeldLog() override;
    THeldLog(const THeldLog&) = delete;
    THeldLog& operator=(const THeldLog&) = delete;

    // Each gives the target back: the held messages go on to it in their order, or are lost.
    void PassOn();
    void Drop();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;

private:
    void Restore();

    wxLog* fPrevious;
    bool fActive = true;
    std::vector<wxLogRecord> fRecords;
};
