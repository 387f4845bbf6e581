// Benchmark entry: runs the registered benchmarks with the usual console table, then prints
// each figure last, one "name: value" a line (nanoseconds per iteration of real time, then the
// benchmark's own counters, then the figures a benchmark reported itself).
#include "BenchFigures.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, double>>& OwnFigures()
{
    static std::vector<std::pair<std::string, double>> figures;
    return figures;
}

class TSummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred) {
                fFigures.emplace_back(run.benchmark_name() + "_ns", run.GetAdjustedRealTime());
                for (const auto& [counter, value] : run.counters)
                    fFigures.emplace_back(run.benchmark_name() + "_" + counter, value.value);
            }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, value] : fFigures)
            std::printf("%s: %.1f\n", name.c_str(), value);
        for (const auto& [name, value] : OwnFigures())
            std::printf("%s: %.17g\n", name.c_str(), value);
    }

private:
    std::vector<std::pair<std::string, double>> fFigures;
};

} // namespace

void ReportBenchFigure(const std::string& name, double value)
{
    OwnFigures().emplace_back(name, value);
}

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
