// How far past its time budget a game script runs when its instructions or library calls are
// long: comparisons of a 64 MB string with itself, next over an emptied table of 2^21 slots, plain
// finds in 100 MB that find nothing; a coroutine comparing 32 MB strings of zero bytes (each
// comparison some tenths of a second), whether it makes them itself or is made before them and
// resumed with them; loadstring of a 4 MB chunk of folded additions in a loop, and comparisons of
// zero bytes, each after 4.8 s of quick instructions (each a string.rep of some microseconds, so
// that they stay within the instruction limit). Each script runs as a game's script runs,
// under the host's budget of five seconds on the system clock, after its data was made in a run of
// its own; the wall time past the budget of each, in milliseconds, is printed last.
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

// Defined before each script's data: compares a string with itself without end, ten comparisons in
// twenty instructions.
constexpr const char* kCompareForever =
    "function compareForever(a) while true do local _ = a <= a and a <= a and a <= a and a <= a and a <= a and "
    "a <= a and a <= a and a <= a and a <= a and a <= a end end";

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
    {"coroutine_makes_32mb_zero_strings_past_budget_ms", "",
     "coroutine.wrap(function() compareForever(string.rep('\\0', 2^25)) end)()"},
    {"coroutine_made_before_its_data_past_budget_ms", "",
     "local co = coroutine.create(compareForever) coroutine.resume(co, string.rep('\\0', 2^25))"},
    {"loadstring_4mb_chunk_after_quick_past_budget_ms", "chunk = 'return ' .. string.rep('1+', 2^21) .. '1'",
     "local chunk, clock, rep, loadstring = chunk, os.clock, string.rep, loadstring local t = clock() "
     "while clock() - t < 4.8 do rep('x', 1000) end while true do loadstring(chunk) end"},
    {"zero_comparisons_after_quick_past_budget_ms", "a = string.rep('\\0', 2^25)",
     "local a, clock, rep = a, os.clock, string.rep local t = clock() while clock() - t < 4.8 do rep('x', 1000) end "
     "compareForever(a)"},
};

// The wall time the loop ran past the budget, in milliseconds; -1 when a run did not end as it
// should (the data not made, or the loop not stopped by the budget).
double PastBudget(const THeavyScript& script)
{
    TBrelloquinGame game;
    if (!TLuaHost::Init(&game, false))
        return -1;
    double past = -1;
    if (TLuaHost::RunString(wxString(kCompareForever)) && TLuaHost::RunString(wxString(script.data))
        && TLuaHost::RunString(wxString("for i = 1, 30 do collectgarbage() end"))) {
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
