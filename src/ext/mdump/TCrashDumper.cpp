// TCrashDumper: installing the signal handlers and the report, written with async-signal-safe
// calls only: everything the handler needs is prepared when the instance is made.
#include "ext/mdump/TCrashDumper.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef BRQ_VERSION
#define BRQ_VERSION "0"
#endif
#ifndef BRQ_BUILD_DATE
#define BRQ_BUILD_DATE "unknown"
#endif
#ifndef BRQ_BUILD_NUMBER
#define BRQ_BUILD_NUMBER 0
#endif

const wchar_t* TCrashDumper::m_szAppName = nullptr;

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;

char gDumpName[256];
char gSavedLine[512];
char gFailedLine[512];
char gExecutableLine[512];
volatile int gLogDescriptor = -1;
// The handler's own stack: a stack overflow leaves no room on the faulting one.
alignas(16) char gAlternateStack[64 * 1024];

void WriteText(int descriptor, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(descriptor, text, left);
        if (written <= 0)
        {
            if (written < 0 && errno == EINTR)
                continue;
            return;
        }
        text += written;
        left -= static_cast<size_t>(written);
    }
}

// Digits of value in the base, most significant first, into a buffer of at least 24 characters.
const char* FormatNumber(char* buffer, size_t size, uint64_t value, unsigned base)
{
    char* end = buffer + size - 1;
    *end = '\0';
    char* p = end;
    do
    {
        *--p = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && p > buffer);
    return p;
}

void WriteDecimal(int descriptor, long value)
{
    char buffer[24];
    if (value < 0)
    {
        WriteText(descriptor, "-");
        WriteText(descriptor, FormatNumber(buffer, sizeof buffer, static_cast<uint64_t>(-(value + 1)) + 1, 10));
        return;
    }
    WriteText(descriptor, FormatNumber(buffer, sizeof buffer, static_cast<uint64_t>(value), 10));
}

void WriteLog(const char* line)
{
    const int descriptor = gLogDescriptor;
    if (descriptor >= 0)
        WriteText(descriptor, line);
}

} // namespace

TCrashDumper::TCrashDumper(const wchar_t* appName)
{
    assert(m_szAppName == nullptr);
    m_szAppName = appName ? appName : L"Application";

    // The dump file's name and the log lines are made now: the handler may not format.
    char name[200];
    const size_t length = std::wcstombs(name, m_szAppName, sizeof name - 1);
    if (length == static_cast<size_t>(-1))
        std::strcpy(name, "Application");
    else
        name[std::min(length, sizeof name - 1)] = '\0';
    std::snprintf(gDumpName, sizeof gDumpName, "%s.dmp", name);
    std::snprintf(gSavedLine, sizeof gSavedLine, "Error: Abnormal program termination. Saved dump file to '%s'\n",
                  gDumpName);
    std::snprintf(gFailedLine, sizeof gFailedLine,
                  "Error: Abnormal program termination. Failed to create dump file '%s' (error ", gDumpName);
    std::snprintf(gExecutableLine, sizeof gExecutableLine,
                  "Error: Executable: Brelloquin %s (Build date: %s, Build %d)\n", BRQ_VERSION, BRQ_BUILD_DATE,
                  BRQ_BUILD_NUMBER);

    // The first call of backtrace loads what it needs; in the handler it must not allocate.
    void* frames[4];
    backtrace(frames, 4);

    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = &TCrashDumper::TopLevelFilter;
    // Back to the default action on entry, and not blocked: raising the signal again ends the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TCrashDumper::~TCrashDumper() = default;

void TCrashDumper::SetLogDescriptor(int descriptor)
{
    gLogDescriptor = descriptor;
}

void TCrashDumper::TopLevelFilter(int signal, siginfo_t* info, void*)
{
    const int descriptor = open(gDumpName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor >= 0)
    {
        char buffer[24];
        WriteText(descriptor, "Signal: ");
        WriteDecimal(descriptor, signal);
        WriteText(descriptor, "\nFault address: 0x");
        WriteText(descriptor,
                  FormatNumber(buffer, sizeof buffer, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16));
        WriteText(descriptor, "\nBacktrace:\n");
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        backtrace_symbols_fd(frames, count, descriptor);
        close(descriptor);
        WriteLog(gSavedLine);
    }
    else
    {
        const int error = errno;
        WriteLog(gFailedLine);
        const int log = gLogDescriptor;
        if (log >= 0)
        {
            WriteDecimal(log, error);
            WriteText(log, ")\n");
        }
    }
    WriteLog(gExecutableLine);
    raise(signal);
}
