// BenchFigures: figures a benchmark computes itself (rates and ratios of sides it times alike),
// handed to the reporter of BenchMain.cpp, which prints them last, in full precision.
#pragma once

#include <string>

void ReportBenchFigure(const std::string& name, double value);
