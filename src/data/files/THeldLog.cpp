// THeldLog: the held messages and their passing on.
#include "data/files/THeldLog.h"

THeldLog::THeldLog() : fPrevious(wxLog::SetActiveTarget(this)) {}

THeldLog::~THeldLog()
{
    PassOn();
}

void THeldLog::PassOn()
{
    Restore();
    std::vector<wxLogRecord> records;
    records.swap(fRecords);
    // Through the logging front door: the target given back decides as it would have.
    for (const wxLogRecord& record : records)
        wxLog::OnLog(record.level, record.msg, record.info);
}

void THeldLog::Drop()
{
    Restore();
    fRecords.clear();
}

void THeldLog::Restore()
{
    if (!fActive)
        return;
    fActive = false;
    wxLog::SetActiveTarget(fPrevious);
}

void THeldLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info)
{
    fRecords.emplace_back(level, text, info);
}
