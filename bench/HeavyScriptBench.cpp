// How far past its time budget a game script runs when every instruction of it is milliseconds of
// work: comparisons of a 64 MB string with itself, next over an emptied table of 2^21 slots, and
// plain finds in 100 MB that find nothing. Each script runs as a game's script runs, under the
// host's budget of five seconds on the system clock, after its data was made in a run of its own;
// the wall time past the budget of each, in milliseconds, is printed last.
#include "TBenchFigures.h"

#include "data/game/TBrelloquinGame.h"
#include "script/lua/TLuaHost.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>

namespace {

struct THeavyScript
{
    const char* figure;
    const char* data;
    const char* loop;
};

const THeavyScript kScripts[] = {
    {"comparisons_64mb_string_past_budget_ms", "a = 'a' for i = 1, 26 do a = a .. a end",
     "local a = a while true do local _ = a <= a and a <= a and a <= a and a <= a and a <= a and "
     "a <= a and a <= a and a <= a and a <= a and a <= a end"},
    {"next_emptied_table_2p21_slots_past_budget_ms",
     "t = {} for i = 1, 2^21 do t[-i] = true end for i = 1, 2^21 do t[-i] = nil end",
     "local t, next = t, next while true do next(t) next(t) next(t) next(t) end"},
    {"plain_find_100mb_past_budget_ms",
     "local s = 'a' for i = 1, 24 do s = s .. s end local x = s .. s:sub(1, 2^23) .. s:sub(1, 2^20) "
     "s = nil collectgarbage() a = x .. x .. x .. x",
     "while true do string.find(a, 'b', 1, true) end"},
};

// The wall time the loop ran past the budget, in milliseconds; -1 when a run did not end as it
// should (the data not made, or the loop not stopped by the budget).
double PastBudget(const THeavyScript& script)
{
    TBrelloquinGame game;
    if (!TLuaHost::Init(&game, false))
        return -1;
    double past = -1;
    if (TLuaHost::RunString(wxString(script.data)) && TLuaHost::RunString(wxString("for i = 1, 30 do collectgarbage() end"))) {
        const auto start = std::chrono::steady_clock::now();
        wxString error;
        const bool ended = TLuaHost::RunString(wxString(script.loop), error);
        const double milliseconds = MillisecondsSince(start);
        if (!ended)
            past = milliseconds - static_cast<double>(TLuaHost::kTimeLimitMilliseconds);
    }
    TLuaHost::Close();
    return past;
}

void HeavyScripts(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        for (const THeavyScript& script : kScripts) {
            const double past = PastBudget(script);
            if (past < 0) {
                state.SkipWithError(script.figure);
                return;
            }
            TBenchFigures::Get().Add(script.figure, past);
        }
    }
}
BENCHMARK(HeavyScripts)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
