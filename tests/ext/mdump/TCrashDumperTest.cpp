// Tests of TCrashDumper: a child process installs the dumper with its log in a temporary folder,
// moves to another folder (as the player does when it loads a game) and crashes; the parent reads
// the dump file and the log lines it left.
#include "ext/mdump/TCrashDumper.h"

#include "ScopedTempDir.h"
#include "platform/TSignalStack.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Outside the anonymous namespace, so that the backtrace can name them (the test program exports
// its symbols).
extern "C" __attribute__((noinline)) void BrqTestCallThroughNullPointer()
{
    void (*volatile function)() = nullptr;
    function();
    std::puts("not reached");
}

extern "C" __attribute__((noinline)) int BrqTestRecurse(int depth)
{
    volatile char room[512];
    room[0] = static_cast<char>(depth);
    if (depth == INT_MAX)
        return room[0];
    return BrqTestRecurse(depth + 1) + room[0];
}

namespace {

std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str().data(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class TCrash
{
    eRaise,         // the signal, sent by the process to itself
    eFault,         // a write to address 0x10
    eBadCall,       // a call through a null function pointer
    eThreadOverflow // a stack overflow on a thread of the process's own
};

void* OverflowOnThread(void*)
{
    // A new thread has no signal stack of its own (the sanitizers may have given it theirs).
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    TSignalStack::ForThisThread();
    BrqTestRecurse(0);
    return nullptr;
}

struct CrashRun
{
    int status = 0;
    pid_t child = 0;
};

// Runs the child: the dumper with the log on logPath in folder, then a move to elsewhere and the
// crash. Returns the child's wait status and id.
CrashRun Crash(const wxString& folder, const wxString& elsewhere, const wxString& logPath, TCrash how, int signal,
               bool dropPrivileges)
{
    CrashRun run;
    run.child = fork();
    if (run.child == 0)
    {
        const int log = open(logPath.fn_str().data(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (dropPrivileges && geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        static TCrashDumper dumper(L"bqplayer");
        TCrashDumper::SetLog(log, folder.fn_str().data());
        if (chdir(elsewhere.fn_str().data()) != 0)
            _exit(2);
        switch (how)
        {
        case TCrash::eRaise:
            raise(signal);
            break;
        case TCrash::eFault:
            *reinterpret_cast<volatile int*>(16) = 1;
            break;
        case TCrash::eBadCall:
            BrqTestCallThroughNullPointer();
            break;
        case TCrash::eThreadOverflow:
        {
            pthread_attr_t attributes;
            pthread_attr_init(&attributes);
            pthread_attr_setstacksize(&attributes, 256 * 1024);
            pthread_t thread;
            if (pthread_create(&thread, &attributes, &OverflowOnThread, nullptr) == 0)
                pthread_join(thread, nullptr);
            break;
        }
        }
        _exit(4);
    }
    waitpid(run.child, &run.status, 0);
    return run;
}

// A crash of the child with the dumper's log in its own folder; the child works elsewhere.
class CrashDumperTest : public ::testing::Test
{
protected:
    CrashRun Run(TCrash how, int signal = SIGSEGV)
    {
        return Crash(fDir.Path(), fElsewhere.Path(), fDir.File("messages.log"), how, signal, false);
    }
    std::string Dump() const
    {
        EXPECT_FALSE(wxFileExists(fElsewhere.File("bqplayer.dmp"))) << "the report is not beside the log";
        return ReadFile(fDir.File("bqplayer.dmp"));
    }
    std::string Log() const { return ReadFile(fDir.File("messages.log")); }

    ScopedTempDir fDir;
    ScopedTempDir fElsewhere;
};

TEST_F(CrashDumperTest, WritesTheDumpBesideTheLogAndLogsItThenDiesOfTheSignal)
{
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    {
        SCOPED_TRACE(signal);
        const CrashRun run = Run(TCrash::eRaise, signal);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
        EXPECT_EQ(WTERMSIG(run.status), signal);

        const std::string dump = Dump();
        EXPECT_NE(dump.find("Signal: " + std::to_string(signal) + "\n"), std::string::npos) << dump;
        // A signal that a process sent has no fault address: the sender is named instead.
        EXPECT_NE(dump.find("\nSent by process " + std::to_string(run.child) + "\n"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("Fault address"), std::string::npos) << dump;
        // backtrace_symbols_fd writes one line a frame, among them the test program's.
        EXPECT_NE(dump.find("Backtrace:\n"), std::string::npos);
        EXPECT_NE(dump.find("brq_mdump_tests"), std::string::npos) << dump;
        struct stat info{};
        ASSERT_EQ(stat(fDir.File("bqplayer.dmp").fn_str().data(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        const std::string lines = Log();
        EXPECT_NE(lines.find("Abnormal program termination. Saved dump file to 'bqplayer.dmp'\n"), std::string::npos)
            << lines;
        EXPECT_NE(lines.find("Executable: Brelloquin "), std::string::npos) << lines;
        EXPECT_NE(lines.find("(Build date: "), std::string::npos);
    }
}

TEST_F(CrashDumperTest, AFaultGivesItsAddress)
{
    const CrashRun run = Run(TCrash::eFault);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Signal: 11\nFault address: 0x10\n"), std::string::npos) << dump;
}

TEST_F(CrashDumperTest, ACallThroughABadPointerShowsTheFunctionThatMadeIt)
{
    const CrashRun run = Run(TCrash::eBadCall);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Fault address: 0x0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("BrqTestCallThroughNullPointer"), std::string::npos) << dump;
}

TEST_F(CrashDumperTest, AStackOverflowOnAnotherThreadIsReported)
{
    const CrashRun run = Run(TCrash::eThreadOverflow);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Signal: 11\nFault address: 0x"), std::string::npos) << dump;
    EXPECT_NE(dump.find("BrqTestRecurse"), std::string::npos) << dump;
    EXPECT_NE(Log().find("Saved dump file to 'bqplayer.dmp'"), std::string::npos);
}

TEST(TCrashDumper, AFolderItCannotWriteIsLoggedWithTheError)
{
    ScopedTempDir dir;
    ScopedTempDir logDir;
    chmod(dir.Path().fn_str().data(), 0555);
    const wxString log = logDir.File("messages.log");
    chmod(logDir.Path().fn_str().data(), 0777);
    const CrashRun run = Crash(dir.Path(), logDir.Path(), log, TCrash::eRaise, SIGSEGV, true);
    chmod(dir.Path().fn_str().data(), 0755);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    EXPECT_FALSE(wxFileExists(dir.File("bqplayer.dmp")));
    const std::string lines = ReadFile(log);
    EXPECT_NE(lines.find("Abnormal program termination. Failed to create dump file 'bqplayer.dmp' (error " +
                         std::to_string(EACCES) + ")\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Executable: Brelloquin "), std::string::npos);
}

TEST(TCrashDumper, ADumpNameThatIsALinkIsNotFollowed)
{
    ScopedTempDir dir;
    ScopedTempDir elsewhere;
    const wxString target = dir.File("elsewhere");
    ASSERT_EQ(symlink(target.fn_str().data(), dir.File("bqplayer.dmp").fn_str().data()), 0);
    const wxString log = dir.File("messages.log");
    const CrashRun run = Crash(dir.Path(), elsewhere.Path(), log, TCrash::eRaise, SIGSEGV, false);
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_FALSE(wxFileExists(target));
    EXPECT_NE(ReadFile(log).find("Failed to create dump file 'bqplayer.dmp' (error " + std::to_string(ELOOP) + ")"),
              std::string::npos);
}

} // namespace
