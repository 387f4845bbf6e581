// TBenchFigures: the figures a benchmark program prints after its table, one "name: value" a line
// in full precision: each benchmark's real time per iteration in nanoseconds and its counters, the
// ratios of two benchmarks' times, and figures a program adds itself.
#pragma once

#include "TAlternatingRounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class TBenchFigures
{
public:
    static TBenchFigures& Get();

    // A figure of the program's own; its name carries its unit. A second value replaces the first.
    void Add(const std::string& name, double value);
    // The ratio of two benchmarks' real times per iteration (names as they are printed, without
    // the "_real_time_ns" ending), printed under name when both have run without error.
    void AddTimeRatio(const std::string& name, const std::string& numerator, const std::string& denominator);
    // Takes a finished run's time and counters.
    void AddRun(const benchmark::BenchmarkReporter::Run& run);
    void Print(std::ostream& out) const;

    // The benchmark's name as printed: its function and arguments, with '_' for '/' and ':'.
    static std::string NameOf(const benchmark::BenchmarkReporter::Run& run);

private:
    struct TRatio
    {
        std::string name, numerator, denominator;
    };

    // Printed in this order: the runs' figures, the program's own, the ratios.
    std::vector<std::pair<std::string, double>> fRunFigures;
    std::vector<std::pair<std::string, double>> fFigures;
    std::vector<TRatio> fRatios;
    std::map<std::string, double> fTimes; // nanoseconds per iteration by benchmark
};

// Wall time since a start point, in milliseconds, as every timed side of a program's own figures
// measures it.
inline double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The process's CPU time since a start point, in milliseconds: a side's cost whatever else the
// machine runs meanwhile.
inline double CpuMillisecondsSince(std::clock_t start)
{
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The figures of a growth timed in rounds, the first side at largeCount objects and the second at
// smallCount: each side's time per object in nanoseconds (as counters of the benchmark too, and
// as figures under figure with the labels of the counts), the growth (large over small per object,
// 1 when it stays flat) and the growth of the best rounds.
void AddGrowthFigures(benchmark::State& state, const std::string& figure, const TAlternatingRounds& rounds,
                      int largeCount, const std::string& largeLabel, int smallCount, const std::string& smallLabel);
