// BenchFigures: figures a benchmark computes itself (rates and ratios of sides it times alike),
// handed to the reporter of BenchMain.cpp, which prints them last, in full precision.
#pragma once

#include <chrono>
#include <string>

void ReportBenchFigure(const std::string& name, double value);

// Wall time since a start point, in milliseconds, as every timed side of a bench measures it.
inline double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
