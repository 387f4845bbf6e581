// TCrashDumper: the crash report. One process-wide instance, made before main, catches the fatal
// signals (segmentation fault, bus error, arithmetic fault, illegal instruction, abort) on a stack
// of its own (each thread takes one through TSignalStack), writes "<name>.dmp" beside the message
// log with the signal, the fault address (or the process that sent the signal) and a backtrace,
// adds two lines to the message log, and lets the signal end the process as it would have.
#pragma once

#include <csignal>

class TCrashDumper
{
public:
    // appName names the dump file; null gives "Application". Only one instance may exist.
    explicit TCrashDumper(const wchar_t* appName);
    ~TCrashDumper();
    TCrashDumper(const TCrashDumper&) = delete;
    TCrashDumper& operator=(const TCrashDumper&) = delete;

    // The open descriptor of the message log that the report lines are written to (-1 for none),
    // and its folder, where the report is written beside it (null for the current folder at the
    // time of the crash). Until this is called, the report goes to the folder the process started in.
    static void SetLog(int descriptor, const char* folder);

    // The application name of the instance; null before the first instance.
    static const wchar_t* m_szAppName;

private:
    static void TopLevelFilter(int signal, siginfo_t* info, void* context);
};
