// ScopedLogCapture: collects the messages logged during a test instead of printing them. A test
// that expects warnings or errors takes them into one; any other fails the test (TestMain.cpp).
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

class ScopedLogCapture : public wxLog
{
public:
    struct Entry
    {
        wxLogLevel level;
        wxString text;
    };

    ScopedLogCapture()
        : fPrevious(wxLog::SetActiveTarget(this))
    {
    }
    ~ScopedLogCapture() override { wxLog::SetActiveTarget(fPrevious); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return fEntries; }
    // The texts of the messages (UTF-8), in the order they were logged.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Entry& entry : fEntries)
            texts.push_back(std::string(entry.text.utf8_str()));
        return texts;
    }
    // Whether some message of at most the given level (errors are the lowest) contains the text.
    bool Contains(const wxString& text, wxLogLevel level = wxLOG_Info) const
    {
        for (const Entry& entry : fEntries)
            if (entry.level <= level && entry.text.Contains(text))
                return true;
        return false;
    }
    bool HasErrors() const
    {
        for (const Entry& entry : fEntries)
            if (entry.level <= wxLOG_Error)
                return true;
        return false;
    }
    void Clear() { fEntries.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        fEntries.push_back({level, text});
    }

private:
    wxLog* fPrevious;
    std::vector<Entry> fEntries;
};
