// TPerfTimer: reads the process clock (platform/TClock) in whole milliseconds.
#include "data/files/TPerfTimer.h"

#include "platform/TClock.h"

TPerfTimer::TPerfTimer()
    : fStart(0)
    // A counter slower than one tick a millisecond would give 0 here; treat it as one.
    , fTicksPerMillisecond(TClock::Get().GetFrequency() >= 1000 ? TClock::Get().GetFrequency() / 1000 : 1)
{
    fStart = Now();
}

int64_t TPerfTimer::Now() const
{
    return TClock::Get().GetCounter() / fTicksPerMillisecond;
}

int TPerfTimer::GetElapsed() const
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(Now() - fStart)));
}

void TPerfTimer::Restart()
{
    fStart = Now();
}

void TPerfTimer::ShiftStart(int n)
{
    fStart += static_cast<int64_t>(n);
}

void TPerfTimer::Sleep(int milliseconds)
{
    TClock::Get().Sleep(milliseconds);
}
