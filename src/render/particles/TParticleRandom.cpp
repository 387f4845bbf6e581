// TParticleRandom: the generator state and its clock seed.
#include "render/particles/TParticleRandom.h"

#include "platform/TClock.h"

namespace {
// One generator state for the whole process; every Next call from any emitter advances it, so all
// emitters draw from one sequence.
uint32_t gState = 0;
}

void TParticleRandom::Seed(uint32_t seed)
{
    gState = seed;
}

void TParticleRandom::SeedFromClock()
{
    const TClock& clock = TClock::Get();
    const int64_t counter = clock.GetCounter();
    // A non-positive frequency is replaced by 1 so the divisions below never divide by zero.
    const int64_t frequency = clock.GetFrequency() > 0 ? clock.GetFrequency() : 1;
    // Split so that counter × 1000 cannot overflow for a nanosecond counter running for years.
    const int64_t milliseconds = counter / frequency * 1000 + counter % frequency * 1000 / frequency;
    Seed(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds)));
}

int TParticleRandom::Next()
{
    // The multiply-add wraps modulo 2^32 in unsigned arithmetic; the result is bits 10 to 25 of
    // the new state.
    gState = gState * 214013u + 2531011u;
    return static_cast<int>((gState >> 10) & 0xFFFF);
}

float TParticleRandom::Float(float range)
{
    return static_cast<float>(Next()) * range / 65536.0f;
}

int TParticleRandom::Int(int n)
{
    // Below 32768, a value under 65536 times n stays under 2^31, so 32 bits suffice; Next 32768
    // with n 10 gives 327680 >> 16 = 5.
    if (static_cast<unsigned>(n) < 32768u)
        return static_cast<int>((static_cast<uint32_t>(Next()) * static_cast<uint32_t>(n)) >> 16);
    return static_cast<int>((static_cast<int64_t>(Next()) * n) >> 16);
}
