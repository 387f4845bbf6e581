// Whether ordinary script loops cost more when the script's state holds memory: 10^7 additions,
// 3*10^6 calls of a Lua function and a table filled with 10^6 numbers, each run as a game's script
// runs, with nothing held and with 50 or 100 MB held by the state (one or two strings of 50 MB,
// which the collector walks in no time). For each size the loop with memory held and the loop with
// nothing held take turns in rounds (TAlternatingRounds), each timed in processor time; printed
// last are the fastest round of each loop with nothing held, in milliseconds, and the ratio of the
// fastest round with memory held to the fastest with nothing held. Before each loop both sides make
// the same strings and the side with nothing held lets them go: making and freeing 100 MB leaves
// the C library's heap given back to the system, so the table's growing array (up to 16 MB) gets
// fresh pages at the next fill; were only one side to do it, its ratio would carry those page
// faults, not the cost of the memory held.
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "data/game/TBrelloquinGame.h"
#include "script/lua/TLuaHost.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>

namespace {

struct TLoop
{
    const char* name;
    const char* script;
};

const TLoop kLoops[] = {
    {"additions", "local x = 0 for i = 1, 1e7 do x = x + i end"},
    {"calls", "local function f(a) return a end for i = 1, 3e6 do f(i) end"},
    {"table_fills", "local t = {} for i = 1, 1e6 do t[i] = i end"},
};
// Held as strings of 50 MB each.
constexpr int kHeldMegabytes[] = {50, 100};
constexpr int kRounds = 5;

// Processor time of one run of the loop, in milliseconds; a failed run clears ok.
double LoopMs(const TLoop& loop, bool& ok)
{
    const std::clock_t start = std::clock();
    ok = TLuaHost::RunString(wxString(loop.script)) && ok;
    return CpuMillisecondsSince(start);
}

void HeldMemoryLoops(benchmark::State& state)
{
    wxLogNull quiet;
    TBrelloquinGame game;
    if (!TLuaHost::Init(&game, false)) {
        state.SkipWithError("the host did not start");
        return;
    }
    bool ok = true;
    // Each side sets what the state holds, untimed, then runs the loop.
    // Both sides make the same strings first, so the C library's heap is left alike; the side with
    // nothing held lets them go before its loop.
    const auto make = [&](int megabytes, bool keep) {
        ok = TLuaHost::RunString(wxString::Format("held = nil collectgarbage() held = {} for i = 1, %d do "
                                                  "held[i] = string.rep(string.char(64 + i), 50 * 2^20) end "
                                                  "%s collectgarbage()",
                                                  megabytes / 50, keep ? "" : "held = nil"))
            && ok;
    };
    const auto hold = [&](int megabytes) { make(megabytes, true); };
    const auto holdNothing = [&](int megabytes) { make(megabytes, false); };
    for (auto _ : state) {
        for (const TLoop& loop : kLoops) {
            double noneBestMs = std::numeric_limits<double>::max();
            for (const int megabytes : kHeldMegabytes) {
                TAlternatingRounds rounds;
                for (int round = 0; round < kRounds; ++round)
                    rounds.Run(
                        [&] {
                            hold(megabytes);
                            return LoopMs(loop, ok);
                        },
                        [&] {
                            holdNothing(megabytes);
                            return LoopMs(loop, ok);
                        });
                noneBestMs = std::min(noneBestMs, rounds.GetSecondBestMs());
                TBenchFigures::Get().Add(std::string(loop.name) + "_" + std::to_string(megabytes) + "mb_to_none_ratio",
                                         rounds.GetBestRatio());
            }
            TBenchFigures::Get().Add(std::string(loop.name) + "_none_ms", noneBestMs);
        }
    }
    TLuaHost::Close();
    if (!ok)
        state.SkipWithError("a run failed");
}
BENCHMARK(HeldMemoryLoops)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
