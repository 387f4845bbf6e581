// Cost of one particle step at 10,000 particles (move, force, age, restyle, emit, depth sort), and
// of the depth sort alone against std::sort of the same keys, with the ratio of the two.
#include "TBenchFigures.h"

#include "render/particles/TParticleSystem.h"
#include "render/particles/TRadixSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kParticles = 10000;

// A full box emitter in normal blending, so every step sorts; dead particles are replaced at once.
std::unique_ptr<TParticleSystem> MakeSystem()
{
    auto emitter = std::make_unique<TParticleEmitter>();
    emitter->SetBuffers(kParticles, TParticleEmitter::eTiledQuads);
    emitter->SetBoxEmitter(TVector3(-2, -2, -2), TVector3(2, 2, 2), TVector3(0.2f, 1, 0.1f), 0.8f, 0.8f);
    emitter->SetMaterialMode(TParticleEmitter::eNormalBlend);
    emitter->SetTiles(4, 4);
    emitter->SetSpeedRange(0.01f, 0.05f);
    emitter->SetLifeRange(200, 400);
    emitter->SetColourRange(0x000000, 0xFFFFFF);
    emitter->SetForce(0.01f, 0.3f, 0.2f);
    emitter->SetEmissionRate(static_cast<float>(kParticles));
    auto system = std::make_unique<TParticleSystem>();
    system->AddEmitter(std::move(emitter), nullptr);
    system->Update();
    return system;
}

void ParticleStep10000(benchmark::State& state)
{
    const std::unique_ptr<TParticleSystem> system = MakeSystem();
    for (auto _ : state) {
        system->Update();
        benchmark::DoNotOptimize(system->GetEmitters()[0]->GetSortedRanks());
    }
}
BENCHMARK(ParticleStep10000)->Iterations(1000);

// Depth keys of a running system: the z of each vertex record, records of 7 floats.
struct TKeys
{
    TKeys()
        : system(MakeSystem())
    {
        for (int step = 0; step < 50; ++step)
            system->Update();
        const TParticleEmitter& emitter = *system->GetEmitters()[0];
        records = emitter.GetVertices();
        stride = static_cast<unsigned>(emitter.GetFloatsPerVertex());
        count = static_cast<unsigned>(emitter.GetCount());
    }
    std::unique_ptr<TParticleSystem> system;
    const float* records;
    unsigned stride;
    unsigned count;
};

// Both sorts start from record order each time, so each does a full sort of the same ranks.
void RadixSort10000(benchmark::State& state)
{
    const TKeys keys;
    TRadixSort sorter;
    sorter.Prepare(keys.count, keys.count, keys.stride);
    for (auto _ : state) {
        sorter.ResetRanks(keys.count);
        benchmark::DoNotOptimize(sorter.Sort(keys.records + 2, keys.count));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RadixSort10000);

void StdSort10000(benchmark::State& state)
{
    const TKeys keys;
    const float* z = keys.records + 2;
    std::vector<unsigned> ranks(keys.count);
    for (auto _ : state) {
        for (unsigned i = 0; i < keys.count; ++i)
            ranks[i] = i * keys.stride;
        std::sort(ranks.begin(), ranks.end(), [z](unsigned a, unsigned b) { return z[a] < z[b]; });
        benchmark::DoNotOptimize(ranks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StdSort10000);

[[maybe_unused]] const bool kSortRatio =
    (TBenchFigures::Get().AddTimeRatio("radix_sort_to_std_sort_ratio", "RadixSort10000", "StdSort10000"), true);

} // namespace
