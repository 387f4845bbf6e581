// TRandom: the one pseudo-random generator of the game data, with the classic C runtime's
// range 0..32767 and sequence (x = x * 214013 + 2531011, result bits 16..30), seedable.
#pragma once

#include <cstdint>

class TRandom
{
public:
    static constexpr int kMax = 32767;

    // Next value in 0..kMax.
    static int Next();
    static void Seed(uint32_t seed);
};
