// Benchmark entry: runs the registered benchmarks with the usual console table, then prints every
// figure last, one "name: value" a line (TBenchFigures).
#include "TBenchFigures.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <vector>

namespace {

class TSummaryReporter : public benchmark::ConsoleReporter
{
public:
    // Without colours: their escape codes would run into the figures printed after the table.
    TSummaryReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            TBenchFigures::Get().AddRun(run);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        TBenchFigures::Get().Print(GetOutputStream());
    }
};

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
