// TPerfTimer: the millisecond stopwatch behind every timed behaviour. Whole milliseconds since
// its start, always formed as counter / (frequency / 1000) with truncating 64-bit division.
#pragma once

#include <cstdint>

class TPerfTimer
{
public:
    TPerfTimer();

    // Milliseconds since the start; the low 32 bits of the 64-bit difference (may be negative).
    int GetElapsed() const;
    void Restart();
    // Moves the start by n milliseconds: the elapsed time becomes n smaller.
    void ShiftStart(int n);
    // Suspends the calling thread; the stopwatch itself is untouched.
    static void Sleep(int milliseconds);

private:
    int64_t Now() const;

    int64_t fStart;
    int64_t fTicksPerMillisecond;
};
