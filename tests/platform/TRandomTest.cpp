/*
 * Checks that TRandom gives a fixed sequence from seed 1, stays within 0 to kMax, and repeats its
 * values when reseeded.
 */
#include "platform/TRandom.h"

#include <gtest/gtest.h>

TEST(TRandom, FollowsTheClassicSequenceFromSeedOne)
{
    TRandom::Seed(1);
    // The first five values expected after seeding with 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(value, TRandom::Next());
}

TEST(TRandom, StaysInRangeAndRepeatsForTheSameSeed)
{
    TRandom::Seed(12345);
    int first[100];
    for (int& v : first) {
        v = TRandom::Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, TRandom::kMax);
    }
    // Reseeding with the same value must reproduce all hundred values.
    TRandom::Seed(12345);
    for (int v : first)
        EXPECT_EQ(v, TRandom::Next());
}
