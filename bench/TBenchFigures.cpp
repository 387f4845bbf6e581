// TBenchFigures: collection of the figures and their printing in the shortest form that reads
// back as the same double.
#include "TBenchFigures.h"

#include <charconv>

TBenchFigures& TBenchFigures::Get()
{
    // A function-local static, so every caller in the program shares one collection of figures,
    // built on the first call.
    static TBenchFigures figures;
    return figures;
}

// Keyed by name with a linear search, so the first Add of a name fixes where it prints and later
// ones only change its value.
void TBenchFigures::Add(const std::string& name, double value)
{
    // A benchmark function may run more than once while the library settles its iterations.
    for (auto& figure : fFigures)
        if (figure.first == name)
        {
            figure.second = value;
            return;
        }
    fFigures.emplace_back(name, value);
}

void TBenchFigures::AddTimeRatio(const std::string& name, const std::string& numerator, const std::string& denominator)
{
    fRatios.push_back({name, numerator, denominator});
}

// For example, function "Parse" with args "64/8" gives "Parse_64_8".
std::string TBenchFigures::NameOf(const benchmark::BenchmarkReporter::Run& run)
{
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty())
        name += "_" + run.run_name.args;
    for (char& c : name)
        if (c == '/' || c == ':')
            c = '_';
    return name;
}

void TBenchFigures::AddRun(const benchmark::BenchmarkReporter::Run& run)
{
    // Only finished iteration runs with at least one iteration count; aggregate rows such as
    // means, and failed runs, add nothing.
    if (run.error_occurred || run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.iterations <= 0)
        return;
    const std::string name = NameOf(run);
    // The library keeps the time in seconds; its table shows it in each benchmark's own unit.
    const double nanoseconds = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    // Kept by name so Print can divide two benchmarks' times for the ratios asked for by
    // AddTimeRatio.
    fTimes[name] = nanoseconds;
    fRunFigures.emplace_back(name + "_real_time_ns", nanoseconds);
    for (const auto& [counter, value] : run.counters)
        fRunFigures.emplace_back(name + "_" + counter, value.value);
}

void TBenchFigures::Print(std::ostream& out) const
{
    std::vector<std::pair<std::string, double>> figures = fRunFigures;
    figures.insert(figures.end(), fFigures.begin(), fFigures.end());
    for (const TRatio& ratio : fRatios)
    {
        const auto numerator = fTimes.find(ratio.numerator);
        const auto denominator = fTimes.find(ratio.denominator);
        // A ratio is printed only when both benchmarks ran and the denominator is above zero;
        // otherwise it is left out silently.
        if (numerator != fTimes.end() && denominator != fTimes.end() && denominator->second > 0)
            figures.emplace_back(ratio.name, numerator->second / denominator->second);
    }
    for (const auto& [name, value] : figures)
    {
        // Fixed notation with the fewest digits that give the value back exactly.
        char text[400];
        // Without a precision, to_chars gives the shortest fixed text that reads back as the same
        // double; 400 chars hold the widest fixed double.
        const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
        out << name << ": " << std::string(text, result.ptr) << "\n";
    }
    out.flush();
}

void AddGrowthFigures(benchmark::State& state, const std::string& figure, const TAlternatingRounds& rounds,
                      int largeCount, const std::string& largeLabel, int smallCount, const std::string& smallLabel)
{
    // The second side is the small count: milliseconds times 1e6 gives nanoseconds, so a mean of 2
    // ms over 1000 objects is 2000 ns per object.
    const double smallNs = rounds.GetSecondMeanMs() * 1e6 / smallCount;
    const double largeNs = rounds.GetFirstMeanMs() * 1e6 / largeCount;
    state.counters["ns_per_object_" + smallLabel] = smallNs;
    state.counters["ns_per_object_" + largeLabel] = largeNs;
    TBenchFigures::Get().Add(figure + "_" + smallLabel + "_ns_per_object", smallNs);
    TBenchFigures::Get().Add(figure + "_" + largeLabel + "_ns_per_object", largeNs);
    // With 3000 ns per large object against 2000 per small one, the growth is 1.5; a zero small
    // time gives 0.
    TBenchFigures::Get().Add(figure + "_growth", smallNs > 0 ? largeNs / smallNs : 0);
    const double bestSmallNs = rounds.GetSecondBestMs() * 1e6 / smallCount;
    const double bestLargeNs = rounds.GetFirstBestMs() * 1e6 / largeCount;
    TBenchFigures::Get().Add(figure + "_best_growth", bestSmallNs > 0 ? bestLargeNs / bestSmallNs : 0);
}
