// TCrashDumper: installing the signal handlers and the report, written with async-signal-safe
// calls only: everything the handler needs is prepared when the instance is made.
#include "ext/mdump/TCrashDumper.h"

#include "platform/TSignalStack.h"

#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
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
// Where the report is written: the dump name in the folder of the message log.
char gDumpPath[4096 + sizeof gDumpName];
char gSavedLine[512];
char gFailedLine[512];
char gExecutableLine[512];
volatile int gLogDescriptor = -1;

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

// The report's path: the dump name in folder, or as it is (the current folder) without one.
void SetDumpFolder(const char* folder)
{
    if (folder && *folder)
        std::snprintf(gDumpPath, sizeof gDumpPath, "%s/%s", folder, gDumpName);
    else
        std::snprintf(gDumpPath, sizeof gDumpPath, "%s", gDumpName);
}

// A call through a bad pointer faults at the instruction fetch: the faulting address is the program
// counter itself, and no unwinder finds a frame there. The caller's return address is still on top
// of the stack; the context is set to the moment of the call so that the backtrace, which unwinds
// through the signal frame, starts in the function that made it. The context is not resumed: the
// handler ends the process.
void StepOutOfBadCall(int signal, const siginfo_t* info, void* context)
{
#if defined(__x86_64__)
    if (signal != SIGSEGV || !info || info->si_code <= 0 || !context)
        return;
    greg_t* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    if (reinterpret_cast<uintptr_t>(info->si_addr) != static_cast<uintptr_t>(registers[REG_RIP]))
        return;
    const auto* top = reinterpret_cast<const greg_t*>(registers[REG_RSP]);
    registers[REG_RIP] = *top;
    registers[REG_RSP] += sizeof(greg_t);
#else
    (void)signal;
    (void)info;
    (void)context;
#endif
}

// The line after the signal: where a fault happened, or who sent a signal that is no fault.
void WriteOrigin(int descriptor, const siginfo_t* info)
{
    char buffer[24];
    // A code of 0 or less is a signal sent by a process (kill, sigqueue, tgkill): si_addr holds no
    // address then, but the sender's id.
    if (info && info->si_code <= 0)
    {
        WriteText(descriptor, "\nSent by process ");
        WriteDecimal(descriptor, info->si_pid);
        return;
    }
    WriteText(descriptor, "\nFault address: 0x");
    WriteText(descriptor,
              FormatNumber(buffer, sizeof buffer, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16));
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
    // Until the log names its folder, the report goes to the folder the process started in.
    char folder[4096];
    SetDumpFolder(getcwd(folder, sizeof folder));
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

    // The handler runs on a stack of its own: a stack overflow leaves no room on the faulting one.
    TSignalStack::ForThisThread();

    struct sigaction action{};
    action.sa_sigaction = &TCrashDumper::TopLevelFilter;
    // Back to the default action on entry, and not blocked: raising the signal again ends the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TCrashDumper::~TCrashDumper() = default;

void TCrashDumper::SetLog(int descriptor, const char* folder)
{
    gLogDescriptor = descriptor;
    SetDumpFolder(folder);
}

void TCrashDumper::TopLevelFilter(int signal, siginfo_t* info, void* context)
{
    const int descriptor = open(gDumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor >= 0)
    {
        WriteText(descriptor, "Signal: ");
        WriteDecimal(descriptor, signal);
        WriteOrigin(descriptor, info);
        WriteText(descriptor, "\nBacktrace:\n");
        StepOutOfBadCall(signal, info, context);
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
