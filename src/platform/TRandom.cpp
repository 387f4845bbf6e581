// TRandom: the process-wide generator state.
#include "platform/TRandom.h"

namespace {
uint32_t gState = 1;
}

int TRandom::Next()
{
    // Unsigned arithmetic wraps modulo 2^32; from state 1 the state becomes 2745024 and Next
    // returns 41.
    gState = gState * 214013u + 2531011u;
    return static_cast<int>((gState >> 16) & 0x7FFF);
}

void TRandom::Seed(uint32_t seed)
{
    gState = seed;
}
