/*
 * Checks the static generator TParticleRandom: a fixed seed reproduces a known sequence,
 * SeedFromClock uses whole milliseconds of the clock, and Float and Int stay within [0, limit).
 */
#include "ScopedClock.h"

#include "render/particles/TParticleRandom.h"

#include <gtest/gtest.h>

TEST(TParticleRandom, FollowsItsSequenceFromASeed)
{
    TParticleRandom::Seed(1);
    // These values pin the exact sequence for seed 1, so any change to the generator fails here.
    const int expected[] = {2680, 2301, 12193, 57628, 47223};
    for (int value : expected)
        EXPECT_EQ(value, TParticleRandom::Next());
}

TEST(TParticleRandom, SeedsFromTheClockInMilliseconds)
{
    ScopedClock clock;
    clock.Advance(1234);
    clock.AdvanceTicks(999); // under a millisecond more: still 1234
    TParticleRandom::SeedFromClock();
    const int expected[] = {63766, 13634, 30332};
    for (int value : expected)
        EXPECT_EQ(value, TParticleRandom::Next());
}

TEST(TParticleRandom, ScalesIntoTheAskedRanges)
{
    TParticleRandom::Seed(77);
    for (int i = 0; i < 1000; ++i) {
        const float f = TParticleRandom::Float(2.5f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 2.5f);
        const int small = TParticleRandom::Int(10);
        ASSERT_GE(small, 0);
        ASSERT_LT(small, 10);
        const int large = TParticleRandom::Int(1000000);
        ASSERT_GE(large, 0);
        ASSERT_LT(large, 1000000);
    }
    // A limit of zero gives 0.
    EXPECT_EQ(0, TParticleRandom::Int(0));
    EXPECT_EQ(0.0f, TParticleRandom::Float(0.0f));
}
