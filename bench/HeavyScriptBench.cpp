// How far past its time budget a game script runs when its instructions or library calls are
// long: comparisons of a 64 MB string with itself, next over an emptied table of 2^21 slots, plain
// finds in 100 MB that find nothing; a coroutine comparing 32 MB strings of zero bytes (each
// comparison some tenths of a second), whether it makes them itself or is made before them and
// resumed with them; loadstring of a 4 MB chunk of folded additions in a loop, and comparisons of
// zero bytes, each after 4.8 s of quick instructions (each a string.rep of some microseconds, so
// that they stay within the instruction limit). Each script runs as a game's script runs,
// under the host's budget of five seconds on the system clock, after its data was made in a run of
// its own; the wall time past the budget of each, in milliseconds, is printed last.
//
// With 2.8 million short strings held (about 183 MB), two more: full collections in a loop as the
// budget ends (each a second of the collector's work), and a run that sets the collector's pause
// to 0 and its step multiplier to 2^30, then allocates until its budget ends; printed are the time
// past the budget of each and the time of an honest run (10^7 calls of string.rep) before and after
// the settings, and whether the one after ended normally. On the same strings, loops that make a
// table and take a step of the collector until the budget ends, after a pause of 0 or 50 (so that a
// new cycle starts in debt of about the heap), also inside coroutine.wrap and xpcall; printed is
// the time past the budget of each; and a loop that makes tables after a pause of 0, in debt of
// about the heap when its budget ends at a refused allocation: the time past the budget of the
// run, which ends with the host's collection after the memory error.
//
// Honest scripts near the memory limit: strings held up to 155, 170 and 186 MB (made in runs of
// 500,000, one collection after them), then a loop that only makes garbage tables for two seconds;
// and about 183 MB of data built in 14 runs of 200,000 strings, four garbage tables made for each.
// Printed are whether each ended normally (1) or not (0), its wall time in milliseconds and the
// megabytes the state held after it, and the wall time of making the strings held.
//
// Garbage in large blocks over 8 and 146 MB held, for two seconds: tables of a million numbers (a
// 16 MB part each, at most forty), and four strings of a megabyte a turn, alone or with
// collectgarbage('step', 0) or ('step', 1) after each four; printed are whether each ended
// normally, whether one that did not ran out of memory, and the most the state held at the end of
// a turn, in megabytes. Over 150 MB held, the processor time of 3,000 runs of a short loop that
// makes tables against one run of the 3,000 loops, and its ratio. Loops in C that allocate nothing
// of their own or grow and shrink the string table: repeats of a text already made, over 2.8
// million strings; repeats of 120 bytes a million times under the fuzzing runs' memory limit of
// 32 MB, which they pass; short strings joined with the collector held off, over a million
// strings. Printed is the worst time past the budget of five runs each.
//
// Last, what an ordinary script pays: the processor time of collectgarbage() on the small heap of
// a new state, and of two loops that allocate (tables and concatenated strings), each the fastest
// of five runs.
#include "TBenchFigures.h"

#include "data/game/TBrelloquinGame.h"
#include "script/lua/TLuaHost.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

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

// 2.8 million short strings, about 183 MB with their table, made in runs of 700,000.
constexpr const char* kManyStrings = "held = held or {} for i = #held + 1, #held + 7e5 do held[i] = tostring(i) end";
constexpr int kManyStringsRuns = 4;
// Quick instructions until the budget nearly ends (string.rep of one interned string, which
// allocates nothing), then full collections.
constexpr const char* kCollectionsAtTheEnd =
    "local clock, rep, collect = os.clock, string.rep, collectgarbage local t = clock() "
    "while clock() - t < 4.5 do rep('x', 1000) end while true do collect() end";
constexpr const char* kHostileSettings =
    "collectgarbage('setpause', 0) collectgarbage('setstepmul', 2^30) local t while true do t = {} end";
constexpr const char* kHonestRun = "local rep = string.rep for i = 1, 1e7 do rep('x', i % 64) end";

// Makes the strings on a new state in so many runs of 700,000; false, with the state closed and the
// benchmark told, when they were not made.
bool MakeManyStrings(TBrelloquinGame& game, int runs, benchmark::State& state)
{
    bool made = TLuaHost::Init(&game, false);
    for (int run = 0; run < runs && made; ++run)
        made = TLuaHost::RunString(wxString(kManyStrings));
    if (!made) {
        TLuaHost::Close();
        state.SkipWithError("the strings were not made");
    }
    return made;
}

// Runs the script as a game's script runs; the wall time it took in milliseconds, whether it ran
// to its end, and its error when it did not.
double TimedRun(const char* script, bool& ended, wxString& error)
{
    const auto start = std::chrono::steady_clock::now();
    ended = TLuaHost::RunString(wxString(script), error);
    return MillisecondsSince(start);
}

double TimedRun(const char* script, bool& ended)
{
    wxString error;
    return TimedRun(script, ended, error);
}

void HeldStringsCollector(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        TBrelloquinGame game;
        if (!MakeManyStrings(game, kManyStringsRuns, state))
            return;
        const double limit = static_cast<double>(TLuaHost::kTimeLimitMilliseconds);
        bool ended = false;
        const double collections = TimedRun(kCollectionsAtTheEnd, ended);
        const bool collectionsStopped = !ended;
        bool honestBeforeEnded = false;
        const double honestBefore = TimedRun(kHonestRun, honestBeforeEnded);
        const double settings = TimedRun(kHostileSettings, ended);
        const bool settingsStopped = !ended;
        bool honestAfterEnded = false;
        const double honestAfter = TimedRun(kHonestRun, honestAfterEnded);
        TLuaHost::Close();
        if (!collectionsStopped || !settingsStopped || !honestBeforeEnded) {
            state.SkipWithError("a run did not end as it should");
            return;
        }
        TBenchFigures& figures = TBenchFigures::Get();
        figures.Add("collections_2_8m_strings_past_budget_ms", collections - limit);
        figures.Add("collector_settings_2_8m_strings_past_budget_ms", settings - limit);
        figures.Add("honest_run_before_settings_ms", honestBefore);
        figures.Add("honest_run_after_settings_ms", honestAfter);
        figures.Add("honest_run_after_settings_ended_normally", honestAfterEnded ? 1 : 0);
    }
}
BENCHMARK(HeldStringsCollector)->Unit(benchmark::kSecond)->Iterations(1);

struct TBudgetRun
{
    const char* figure;
    const char* script;
};

// A pause below 100 sets the next cycle's threshold below the heap: its first step owes the
// collector about the whole heap, which a step asked for pays at once.
const TBudgetRun kStepsInDebt[] = {
    {"step_loop_pause_0_2_8m_strings_past_budget_ms",
     "collectgarbage('setpause', 0) while true do local t = {} collectgarbage('step', 0) end"},
    {"step_loop_pause_50_2_8m_strings_past_budget_ms",
     "collectgarbage('setpause', 50) while true do local t = {} collectgarbage('step', 0) end"},
    {"step_loop_pause_0_coroutine_2_8m_strings_past_budget_ms",
     "collectgarbage('setpause', 0) coroutine.wrap(function() while true do local t = {} collectgarbage('step', 0) "
     "end end)()"},
    {"step_loop_pause_0_xpcall_2_8m_strings_past_budget_ms",
     "collectgarbage('setpause', 0) xpcall(function() while true do local t = {} collectgarbage('step', 0) end end, "
     "function(m) return m end)"},
};

void StepsInDebt(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        for (const TBudgetRun& run : kStepsInDebt) {
            TBrelloquinGame game;
            if (!MakeManyStrings(game, kManyStringsRuns, state))
                return;
            bool ended = false;
            const double ms = TimedRun(run.script, ended);
            TLuaHost::Close();
            if (ended) {
                state.SkipWithError(run.figure);
                return;
            }
            TBenchFigures::Get().Add(run.figure, ms - static_cast<double>(TLuaHost::kTimeLimitMilliseconds));
        }
    }
}
BENCHMARK(StepsInDebt)->Unit(benchmark::kSecond)->Iterations(1);

// Tables without end after a pause of 0: each cycle starts in debt of about the heap, which the
// allocations pay a kilobyte a table; when the allocator sees the time up first, the run ends with a
// memory error at the budget and the host's collection after it.
constexpr const char* kTablesInDebtToTheBudget = "collectgarbage('setpause', 0) local t while true do t = {} end";

void MemoryErrorAtTheBudget(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        TBrelloquinGame game;
        if (!MakeManyStrings(game, kManyStringsRuns, state))
            return;
        bool ended = false;
        const double ms = TimedRun(kTablesInDebtToTheBudget, ended);
        TLuaHost::Close();
        if (ended) {
            state.SkipWithError("the loop ended");
            return;
        }
        TBenchFigures::Get().Add("tables_in_debt_to_budget_2_8m_strings_past_budget_ms",
                                 ms - static_cast<double>(TLuaHost::kTimeLimitMilliseconds));
    }
}
BENCHMARK(MemoryErrorAtTheBudget)->Unit(benchmark::kSecond)->Iterations(1);

// Strings until the state holds the megabytes given, at most 500,000 a run, then one collection.
constexpr const char* kHoldMegabytes =
    "held = held or {} local n, tostring, count = #held, tostring, collectgarbage local last = n + 5e5 "
    "while n < last and count('count') < %d * 1024 do for i = n + 1, n + 1e4 do held[i] = tostring(i) end "
    "n = n + 1e4 end";
constexpr const char* kHeldMegabytes = "assert(collectgarbage('count') >= %d * 1024)";
constexpr int kMaxHoldRuns = 20;

// Makes the strings of kHoldMegabytes on a new state; false with the error when they were not made.
bool HoldMegabytes(TBrelloquinGame& game, int megabytes, wxString& error)
{
    error = "the host did not start";
    if (!TLuaHost::Init(&game, false))
        return false;
    for (int run = 0; run < kMaxHoldRuns; ++run) {
        if (TLuaHost::RunString(wxString::Format(kHeldMegabytes, megabytes), error))
            return TLuaHost::RunString(wxString("collectgarbage()"), error);
        if (!TLuaHost::RunString(wxString::Format(kHoldMegabytes, megabytes), error))
            return false;
    }
    error = "too few strings";
    return false;
}
constexpr const char* kGarbageForTwoSeconds =
    "local clock = os.clock local t0 = clock() while clock() - t0 < 2 do local t = {} end";
constexpr int kHeldGarbageMegabytes[] = {155, 170, 186};
// About 183 MB of strings (2.8 million with their table), built in runs among garbage: four tables
// made and dropped for each string kept.
constexpr const char* kBuildStep = "held = held or {} local n, tostring = #held, tostring for i = n + 1, n + 2e5 do "
                                   "held[i] = tostring(i) for j = 1, 4 do local t = {} end end";
constexpr int kBuildRuns = 14;

// The figures of an honest run; the megabytes held are counted after a collection that follows it.
void AddHonestRunFigures(const std::string& name, bool ended, double ms)
{
    TLuaHost::RunString(wxString("collectgarbage()"));
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add(name + "_ended_normally", ended ? 1 : 0);
    figures.Add(name + "_ms", ms);
    figures.Add(name + "_held_mb", static_cast<double>(TLuaHost::GetMemoryInUse()) / (1 << 20));
}

void HonestScriptsNearTheMemoryLimit(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        for (const int megabytes : kHeldGarbageMegabytes) {
            TBrelloquinGame game;
            wxString error;
            const auto start = std::chrono::steady_clock::now();
            const bool made = HoldMegabytes(game, megabytes, error);
            const std::string name = "garbage_loop_over_" + std::to_string(megabytes) + "mb";
            TBenchFigures::Get().Add(name + "_making_ms", MillisecondsSince(start));
            if (!made) {
                TLuaHost::Close();
                state.SkipWithError(("the strings were not made: " + error).utf8_string().c_str());
                return;
            }
            bool ended = false;
            const double ms = TimedRun(kGarbageForTwoSeconds, ended);
            AddHonestRunFigures(name, ended, ms);
            TLuaHost::Close();
        }
        TBrelloquinGame game;
        if (!TLuaHost::Init(&game, false)) {
            state.SkipWithError("the host did not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        bool ended = true;
        for (int run = 0; run < kBuildRuns && ended; ++run)
            ended = TLuaHost::RunString(wxString(kBuildStep));
        AddHonestRunFigures("build_186mb_in_steps", ended, MillisecondsSince(start));
        TLuaHost::Close();
    }
}
BENCHMARK(HonestScriptsNearTheMemoryLimit)->Unit(benchmark::kSecond)->Iterations(1);

// Garbage in large blocks over 8 and 146 MB held: tables of a million numbers (a 16 MB part each),
// and four strings of a megabyte a turn, alone or with a step of the collector of 0 or 1 after each
// four. Each keeps the most the state held at the end of a turn.
struct TLargeGarbage
{
    const char* figure;
    const char* script;
};

const TLargeGarbage kLargeGarbage[] = {
    // At most forty tables, 80 million instructions (more would reach the instruction limit), and
    // at most two seconds.
    {"large_tables",
     "local clock, count = os.clock, collectgarbage mostKb = 0 local t0 = clock() "
     "for k = 1, 40 do if clock() - t0 >= 2 then break end "
     "local t = {} for j = 1, 1e6 do t[j] = j end mostKb = math.max(mostKb, count('count')) end"},
    {"long_strings",
     "local clock, count, big = os.clock, collectgarbage, string.rep('z', 2^20) mostKb = 0 local t0, i = clock(), 0 "
     "while clock() - t0 < 2 do i = i + 1 for k = 1, 4 do local s = big .. k .. i end "
     "mostKb = math.max(mostKb, count('count')) end"},
    {"long_strings_step_0",
     "local clock, count, big = os.clock, collectgarbage, string.rep('z', 2^20) mostKb = 0 local t0, i = clock(), 0 "
     "while clock() - t0 < 2 do i = i + 1 for k = 1, 4 do local s = big .. k .. i end count('step', 0) "
     "mostKb = math.max(mostKb, count('count')) end"},
    {"long_strings_step_1",
     "local clock, count, big = os.clock, collectgarbage, string.rep('z', 2^20) mostKb = 0 local t0, i = clock(), 0 "
     "while clock() - t0 < 2 do i = i + 1 for k = 1, 4 do local s = big .. k .. i end count('step', 1) "
     "mostKb = math.max(mostKb, count('count')) end"},
};
constexpr int kLargeGarbageHeldMegabytes[] = {8, 146};

// The megabytes in the global mostKb of the state, or -1 when it holds no number.
double MostMegabytes()
{
    lua_State* L = TLuaHost::GetState();
    lua_getglobal(L, "mostKb");
    const double megabytes = lua_isnumber(L, -1) ? lua_tonumber(L, -1) / 1024 : -1;
    lua_pop(L, 1);
    return megabytes;
}

void LargeGarbage(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        for (const int megabytes : kLargeGarbageHeldMegabytes) {
            for (const TLargeGarbage& loop : kLargeGarbage) {
                TBrelloquinGame game;
                wxString error;
                if (!HoldMegabytes(game, megabytes, error)) {
                    TLuaHost::Close();
                    state.SkipWithError(("the strings were not made: " + error).utf8_string().c_str());
                    return;
                }
                bool ended = false;
                TimedRun(loop.script, ended, error);
                const std::string name = std::string(loop.figure) + "_over_" + std::to_string(megabytes) + "mb";
                TBenchFigures& figures = TBenchFigures::Get();
                figures.Add(name + "_ended_normally", ended ? 1 : 0);
                figures.Add(name + "_out_of_memory", !ended && error.Contains("not enough memory") ? 1 : 0);
                figures.Add(name + "_most_held_mb", MostMegabytes());
                TLuaHost::Close();
            }
        }
    }
}
BENCHMARK(LargeGarbage)->Unit(benchmark::kSecond)->Iterations(1);

// A short loop that makes a table at each turn, run 3,000 times as runs of their own and as one run
// of 3,000 loops, over 150 MB held; the sides in turns, three rounds, the median of each.
constexpr const char* kShortLoop = "local s = 0 for i = 1, 500 do s = s + i local t = {} end";
constexpr const char* kShortLoopsInOneRun =
    "for r = 1, 3000 do local s = 0 for i = 1, 500 do s = s + i local t = {} end end";
constexpr int kShortRuns = 3000;
constexpr int kShortRunRounds = 3;

void ShortRunsOverALargeHeap(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        TBrelloquinGame game;
        wxString error;
        if (!HoldMegabytes(game, 150, error)) {
            TLuaHost::Close();
            state.SkipWithError(("the strings were not made: " + error).utf8_string().c_str());
            return;
        }
        std::vector<double> shortRuns, oneRun;
        bool ended = true;
        for (int round = 0; round < kShortRunRounds && ended; ++round) {
            std::clock_t start = std::clock();
            for (int run = 0; run < kShortRuns && ended; ++run)
                ended = TLuaHost::RunString(wxString(kShortLoop), error);
            shortRuns.push_back(CpuMillisecondsSince(start));
            start = std::clock();
            ended = ended && TLuaHost::RunString(wxString(kShortLoopsInOneRun), error);
            oneRun.push_back(CpuMillisecondsSince(start));
        }
        TLuaHost::Close();
        if (!ended) {
            state.SkipWithError("a short loop did not end");
            return;
        }
        std::sort(shortRuns.begin(), shortRuns.end());
        std::sort(oneRun.begin(), oneRun.end());
        TBenchFigures& figures = TBenchFigures::Get();
        figures.Add("short_runs_3000_over_150mb_cpu_ms", shortRuns[kShortRunRounds / 2]);
        figures.Add("one_run_of_3000_loops_over_150mb_cpu_ms", oneRun[kShortRunRounds / 2]);
        figures.Add("short_runs_to_one_run_over_150mb_ratio", shortRuns[kShortRunRounds / 2] / oneRun[kShortRunRounds / 2]);
    }
}
BENCHMARK(ShortRunsOverALargeHeap)->Unit(benchmark::kSecond)->Iterations(1);

// Loops in C without an allocation of their own, until the budget ends: repeats of a text already
// in the string table, over 2.8 million strings; repeats of a text of 120 bytes that pass the
// memory limit; and short strings joined with the collector held off, over a million strings,
// which grow and shrink the string table. The worst time past the budget of five runs each.
struct TLoopInC
{
    const char* figure;
    // Made in runs of their own first.
    const char* data;
    int dataRuns;
    const char* loop;
    // The memory limit of the runs; 0 for the host's.
    size_t memoryLimit = 0;
};

const TLoopInC kLoopsInC[] = {
    {"repeats_50mb_2_8m_strings_worst_past_budget_ms", kManyStrings, kManyStringsRuns,
     "while true do pcall(string.rep, 'x', 50 * 2^20) end"},
    // Under the smaller memory limit of the fuzzing runs, which the result passes.
    {"repeats_120_bytes_1e6_times_32mb_limit_worst_past_budget_ms", "", 0,
     "local s = string.rep('abcdefghij', 12) while true do pcall(string.rep, s, 1e6) end", size_t{32} << 20},
    {"joins_collector_held_off_1m_strings_worst_past_budget_ms",
     "held = {} for i = 1, 1e6 do held[i] = tostring(i) end", 1,
     "collectgarbage('setpause', -1) collectgarbage('setstepmul', 2^30) local i = 0 "
     "while true do i = i + 1 local s = 'k' .. i end"},
};
constexpr int kLoopInCRuns = 5;

void LoopsInC(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        for (const TLoopInC& loop : kLoopsInC) {
            double worst = 0;
            for (int run = 0; run < kLoopInCRuns; ++run) {
                TBrelloquinGame game;
                TLuaHost::SetLimits(TLuaHost::kInstructionLimit,
                                    loop.memoryLimit > 0 ? loop.memoryLimit : TLuaHost::kMemoryLimit);
                bool made = TLuaHost::Init(&game, false);
                for (int dataRun = 0; dataRun < loop.dataRuns && made; ++dataRun)
                    made = TLuaHost::RunString(wxString(loop.data));
                bool ended = true;
                const double ms = made ? TimedRun(loop.loop, ended) : 0;
                TLuaHost::Close();
                TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
                if (!made || ended) {
                    state.SkipWithError(loop.figure);
                    return;
                }
                worst = std::max(worst, ms - static_cast<double>(TLuaHost::kTimeLimitMilliseconds));
            }
            TBenchFigures::Get().Add(loop.figure, worst);
        }
    }
}
BENCHMARK(LoopsInC)->Unit(benchmark::kSecond)->Iterations(1);

struct TOrdinaryScript
{
    const char* figure;
    const char* script;
};

const TOrdinaryScript kOrdinaryScripts[] = {
    {"small_heap_1000_collections_cpu_ms", "for i = 1, 1000 do collectgarbage() end"},
    {"table_allocations_3e6_cpu_ms", "local t = {} for i = 1, 3e6 do t[i % 1000 + 1] = {i} end"},
    {"string_concatenations_1e6_cpu_ms", "local s for i = 1, 1e6 do s = 'n' .. i end"},
    // Loops of the host in C: each step counts towards the run's look at the clock.
    {"table_sorts_2e5_numbers_cpu_ms",
     "local t = {} for r = 1, 5 do for i = 1, 2e5 do t[i] = i * 7919 % 200003 end table.sort(t) end"},
    {"pattern_finds_2e4_cpu_ms", "local s = string.rep('ab', 500) .. 'c' for i = 1, 2e4 do s:find('b*c') end"},
};
constexpr int kOrdinaryRuns = 5;

void OrdinaryScripts(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state) {
        for (const TOrdinaryScript& script : kOrdinaryScripts) {
            double bestMs = std::numeric_limits<double>::max();
            for (int run = 0; run < kOrdinaryRuns; ++run) {
                TBrelloquinGame game;
                if (!TLuaHost::Init(&game, false)) {
                    state.SkipWithError("the host did not start");
                    return;
                }
                const std::clock_t start = std::clock();
                const bool ok = TLuaHost::RunString(wxString(script.script));
                bestMs = std::min(bestMs, CpuMillisecondsSince(start));
                TLuaHost::Close();
                if (!ok) {
                    state.SkipWithError(script.figure);
                    return;
                }
            }
            TBenchFigures::Get().Add(script.figure, bestMs);
        }
    }
}
BENCHMARK(OrdinaryScripts)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
