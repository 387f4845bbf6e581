// Tests of TCrashDumper: a child process installs the dumper in a temporary folder and dies of a
// signal; the parent reads the dump file and the log lines it left.
#include "ext/mdump/TCrashDumper.h"

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str().data(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the child: the dumper with the log on logPath in folder, then the signal. Returns the
// child's wait status.
int CrashInFolder(const wxString& folder, const wxString& logPath, int signal, bool dropPrivileges)
{
    const pid_t child = fork();
    if (child == 0)
    {
        const int log = open(logPath.fn_str().data(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.fn_str().data()) != 0)
            _exit(2);
        if (dropPrivileges && geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        static TCrashDumper dumper(L"bqplayer");
        TCrashDumper::SetLogDescriptor(log);
        raise(signal);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(TCrashDumper, WritesTheDumpAndLogsItThenDiesOfTheSignal)
{
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    {
        SCOPED_TRACE(signal);
        ScopedTempDir dir;
        const wxString log = dir.File("messages.log");
        const int status = CrashInFolder(dir.Path(), log, signal, false);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);

        const std::string dump = ReadFile(dir.File("bqplayer.dmp"));
        EXPECT_NE(dump.find("Signal: " + std::to_string(signal) + "\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find("Fault address: 0x"), std::string::npos);
        // backtrace_symbols_fd writes one line a frame, among them the test program's.
        EXPECT_NE(dump.find("Backtrace:\n"), std::string::npos);
        EXPECT_NE(dump.find("brq_mdump_tests"), std::string::npos) << dump;
        struct stat info{};
        ASSERT_EQ(stat(dir.File("bqplayer.dmp").fn_str().data(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        const std::string lines = ReadFile(log);
        EXPECT_NE(lines.find("Abnormal program termination. Saved dump file to 'bqplayer.dmp'\n"), std::string::npos)
            << lines;
        EXPECT_NE(lines.find("Executable: Brelloquin "), std::string::npos) << lines;
        EXPECT_NE(lines.find("(Build date: "), std::string::npos);
    }
}

TEST(TCrashDumper, AFolderItCannotWriteIsLoggedWithTheError)
{
    ScopedTempDir dir;
    ScopedTempDir logDir;
    chmod(dir.Path().fn_str().data(), 0555);
    const wxString log = logDir.File("messages.log");
    chmod(logDir.Path().fn_str().data(), 0777);
    const int status = CrashInFolder(dir.Path(), log, SIGSEGV, true);
    chmod(dir.Path().fn_str().data(), 0755);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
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
    const wxString target = dir.File("elsewhere");
    ASSERT_EQ(symlink(target.fn_str().data(), dir.File("bqplayer.dmp").fn_str().data()), 0);
    const wxString log = dir.File("messages.log");
    const int status = CrashInFolder(dir.Path(), log, SIGSEGV, false);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(wxFileExists(target));
    EXPECT_NE(ReadFile(log).find("Failed to create dump file 'bqplayer.dmp' (error " + std::to_string(ELOOP) + ")"),
              std::string::npos);
}

} // namespace
