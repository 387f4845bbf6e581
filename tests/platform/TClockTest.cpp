#include "ScopedClock.h"

#include <gtest/gtest.h>

TEST(TClock, InstalledClockReplacesTheSystemClockUntilRemoved)
{
    const TClock* system = &TClock::Get();
    {
        ScopedClock clock;
        EXPECT_EQ(&clock, &TClock::Get());
        clock.Advance(3);
        EXPECT_EQ(3 * TManualClock::kFrequency / 1000, TClock::Get().GetCounter());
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
