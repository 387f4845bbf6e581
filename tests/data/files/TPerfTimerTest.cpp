/*
 * Checks TPerfTimer against a manual clock that ScopedClock installs. The tests cover elapsed time
 * in whole milliseconds, Restart, ShiftStart and copying. They also cover the wrap of the 32-bit
 * result and a Sleep that advances the same clock.
 */
#include "data/files/TPerfTimer.h"

#include "ScopedClock.h"

#include <gtest/gtest.h>

TEST(TPerfTimer, CountsWholeMillisecondsOfTheClock)
{
    ScopedClock clock;
    TPerfTimer timer;
    EXPECT_EQ(0, timer.GetElapsed());
    clock.Advance(120);
    EXPECT_EQ(120, timer.GetElapsed());
    timer.Restart();
    EXPECT_EQ(0, timer.GetElapsed());
}

TEST(TPerfTimer, ElapsedIsADifferenceOfTruncatedMilliseconds)
{
    ScopedClock clock;
    const int64_t tick = TManualClock::kFrequency / 1000;
    clock.AdvanceTicks(tick - 1); // just below 1 ms: start truncates to 0
    TPerfTimer timer;
    clock.AdvanceTicks(1); // the counter crosses 1 ms after only one tick
    EXPECT_EQ(1, timer.GetElapsed());
    clock.AdvanceTicks(tick - 1);
    // The clock now reads 2*tick-1 ticks, which truncates to 1 ms. The timer has run exactly one
    // millisecond of ticks, so the elapsed time is 1.
    EXPECT_EQ(1, timer.GetElapsed());
}

TEST(TPerfTimer, ShiftStartMovesTheElapsedTime)
{
    ScopedClock clock;
    TPerfTimer timer;
    clock.Advance(100);
    timer.ShiftStart(250);
    // Moving the start 250 ms later on a clock that advanced 100 gives 100 - 250 = -150. A
    // negative shift adds to the elapsed time instead.
    EXPECT_EQ(-150, timer.GetElapsed());

    timer.Restart();
    timer.ShiftStart(-5000);
    EXPECT_EQ(5000, timer.GetElapsed());
}

TEST(TPerfTimer, CopyKeepsTheStart)
{
    ScopedClock clock;
    TPerfTimer timer;
    clock.Advance(40);
    TPerfTimer copy = timer;
    clock.Advance(7);
    EXPECT_EQ(timer.GetElapsed(), copy.GetElapsed());
    EXPECT_EQ(47, copy.GetElapsed());
}

TEST(TPerfTimer, ElapsedWrapsAfterThirtyTwoBits)
{
    ScopedClock clock;
    TPerfTimer timer;
    clock.Advance(int64_t{1} << 31);
    // 2^31 ms no longer fits a signed 32-bit result, so it shows up negative.
    EXPECT_LT(timer.GetElapsed(), 0);
}

TEST(TPerfTimer, SleepGoesThroughTheClock)
{
    ScopedClock clock;
    TPerfTimer timer;
    TPerfTimer::Sleep(30);
    EXPECT_EQ(30, timer.GetElapsed());
}
