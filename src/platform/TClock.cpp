// TClock: the system clock over std::chrono::steady_clock, the installed-clock switch and the
// clock of a thread's processor time.
#include "platform/TClock.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TSteadyClock : public TClock
{
public:
    int64_t GetCounter() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t GetFrequency() const override { return 1'000'000'000; }
    void Sleep(int milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

TSteadyClock gSteadyClock;
std::atomic<TClock*> gInstalled{nullptr};

} // namespace

TClock& TClock::Get()
{
    TClock* clock = gInstalled.load(std::memory_order_acquire);
    return clock ? *clock : gSteadyClock;
}

void TClock::Install(TClock* clock)
{
    gInstalled.store(clock, std::memory_order_release);
}

TThreadTimeClock::TThreadTimeClock()
    : fClock(CLOCK_THREAD_CPUTIME_ID)
{
    // Without a clock of its own the thread's time is read as the reading thread's.
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0)
        fClock = clock;
}

int64_t TThreadTimeClock::GetCounter() const
{
    timespec now{};
    clock_gettime(fClock, &now);
    return int64_t{now.tv_sec} * kFrequency + now.tv_nsec;
}
