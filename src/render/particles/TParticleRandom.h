// TParticleRandom: the particle engine's own pseudo-random generator, one process-wide state shared
// by all emitters, seeded from the millisecond clock (platform/TClock, so tests fix the seed).
#pragma once

#include <cstdint>

class TParticleRandom
{
public:
    static void Seed(uint32_t seed);
    // Seeds with the clock's milliseconds, wrapped to 32 bits.
    static void SeedFromClock();
    // Next value in 0..65535.
    static int Next();
    // A float in [0, range).
    static float Float(float range);
    // An int in [0, n) for n ≥ 0.
    static int Int(int n);
};
