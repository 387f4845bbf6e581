/*
 * Checks that a ScopedClock replaces the clock returned by TClock::Get until it goes out of scope.
 * It also checks that the system counter never runs backwards and that a thread-time clock counts
 * the time of the thread that made it, even when another thread reads it.
 */
#include "ScopedClock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(TClock, InstalledClockReplacesTheSystemClockUntilRemoved)
{
    const TClock* system = &TClock::Get();
    {
        ScopedClock clock;
        EXPECT_EQ(&clock, &TClock::Get());
        clock.Advance(3);
        // Three milliseconds at kFrequency ticks per second make 3 * kFrequency / 1000 ticks.
        EXPECT_EQ(3 * TManualClock::kFrequency / 1000, TClock::Get().GetCounter());
        // Sleeping on the manual clock advances it by two milliseconds instead of waiting, so the
        // counter reaches 3 + 2 = 5 ms.
        TClock::Get().Sleep(2);
        EXPECT_EQ(5 * TManualClock::kFrequency / 1000, clock.GetCounter());
    }
    EXPECT_EQ(system, &TClock::Get());
}

TEST(TClock, SystemCounterIsMonotonic)
{
    const int64_t a = TClock::Get().GetCounter();
    const int64_t b = TClock::Get().GetCounter();
    EXPECT_LE(a, b);
    EXPECT_GE(TClock::Get().GetFrequency(), 1000);
}

TEST(TClock, AThreadTimeClockReadsTheTimeOfTheThreadThatMadeIt)
{
    const TThreadTimeClock clock;
    // Work of this thread before and after; the other thread reads while this one waits for it.
    volatile double sum = 0;
    for (int i = 0; i < 1'000'000; ++i)
        sum = sum + i;
    const int64_t before = clock.GetCounter();
    int64_t read = -1;
    // This thread is only waiting on join while the other thread reads, so the reading must lie
    // between before and after.
    std::thread([&] { read = clock.GetCounter(); }).join();
    const int64_t after = clock.GetCounter();
    EXPECT_GT(before, 0);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
}
