// Test entry: brings the base library up without an application object, as the player does, and
// fails every test that logs a warning or an error it did not take into a ScopedLogCapture.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>

namespace {

// The log target of a running test: warnings and errors fail the test where they are logged;
// other messages go on to the target the process had.
class TUnexpectedLogFailure : public wxLog
{
public:
    explicit TUnexpectedLogFailure(wxLog* next) : fNext(next) {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override
    {
        if (level <= wxLOG_Warning)
            ADD_FAILURE() << "unexpected " << (level <= wxLOG_Error ? "error" : "warning")
                          << " (a test that expects it takes it into a ScopedLogCapture): " << text.utf8_string();
        else if (fNext)
            fNext->LogRecord(level, text, info);
    }

private:
    wxLog* fNext;
};

class TLogCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        fTarget = std::make_unique<TUnexpectedLogFailure>(wxLog::GetActiveTarget());
        fPrevious = wxLog::SetActiveTarget(fTarget.get());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        wxLog::SetActiveTarget(fPrevious);
        fTarget.reset();
    }

private:
    std::unique_ptr<TUnexpectedLogFailure> fTarget;
    wxLog* fPrevious = nullptr;
};

} // namespace

// Leak-checker suppressions, by library, for what the system libraries keep until the process ends:
// the X11 client library's strings of the display connection SDL never closes, the session bus
// connection that SDL 2 (under SDL 1.2's API) opens, and SDL 2's own event state.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:libdbus-1.so\nleak:libSDL2-2.0.so\n";
}

int main(int argc, char** argv)
{
    // Mesa's software renderer draws on threads of its own that outlive the tests' window, and its
    // shader disk cache writes on another; the leak scan at exit stops every thread and now and
    // then crashes on one of them. Drawing on the calling thread and no disk cache give the same
    // pixels and leave no thread behind.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TLogCheck);
    return RUN_ALL_TESTS();
}
