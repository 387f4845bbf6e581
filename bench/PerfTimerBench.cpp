// How long one stopwatch reading takes: it runs on every timed step of every frame.
#include "data/files/TPerfTimer.h"

#include <benchmark/benchmark.h>

static void PerfTimerGetElapsed(benchmark::State& state)
{
    TPerfTimer timer;
    for (auto _ : state)
        benchmark::DoNotOptimize(timer.GetElapsed());
}
BENCHMARK(PerfTimerGetElapsed);
