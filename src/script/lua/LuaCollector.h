// LuaCollector: the host's collectgarbage, its full collections and the collector's pace. A full
// collection ("collect", and the host's own) and a "step" of a large size go in steps of Lua's
// incremental collector, with a look at the run's clock between two steps, so that they end with
// the run's time however large the heap. The collector settings a script makes ("setpause",
// "setstepmul", "stop") last until its outermost run ends; then the state's own settings return. A
// step multiplier is kept within bounds under which one step of the collector stays milliseconds
// of work, and a pause at 100 or more, so that no cycle starts in debt of the heap. The results are
// Lua's own: a setting gives back the previous value the script asked for. Past half the memory
// limit the collector is paced against the limit, for as long as the state holds that much. Large
// blocks (a table's part, a long string) are paid for by the host at the next instruction once they
// pass a share of the room left, and by every "step" before its own work: Lua steps its collector
// once per allocation, whatever its size, and leaves the rest owed.
#pragma once

#include <lua.hpp>

#include <cstddef>

// Puts the host's collectgarbage in place of Lua's own in the globals, and reads the state's
// collector settings, which every run starts with. Call inside the protected build.
void OpenLuaCollector(lua_State* L);
// A full collection: the cycle in progress is finished, then one whole cycle runs, so that what
// was garbage at the call is freed. Inside a run, raises the run's stop before the first step and
// between two steps once its time is up (TLuaHost::CheckTime).
void CollectAllGarbage(lua_State* L);
// A block of at least this many bytes is a large one: Lua's own steps leave most of it owed.
inline constexpr size_t kLargeLuaBlock = size_t{4} << 10;
// Counts the growth of a large block towards what the collector is owed (the allocator's call; it
// never calls Lua). True when the owed bytes have passed their share of the room left under the
// limit and the collector runs: the next instruction should then look (PaceLuaCollector).
bool OweLuaCollector(size_t bytes, size_t inUse, size_t limit);
// Paces the collector against the memory limit once the state holds half of it: a cycle starts
// halfway between what the state holds and the limit, and the step multiplier grows as the heap
// nears the limit, so that a script runs out of memory only when its live data nears the limit;
// below half the run's own settings are back. Not while the script has stopped the collector. Then
// pays for the large blocks once they are due (OweLuaCollector), the steps Lua's own would take for
// them, in pieces with a look at the clock before each. Call at a safe point (the instruction
// hook); raises the run's stop once its time is up (TLuaHost::CheckTime).
void PaceLuaCollector(lua_State* L, size_t inUse, size_t limit);
// Gives the collector the state's own settings again after a run that changed them, and starts it
// again when the run stopped it or held it off; the pace against the limit stays. Called when an
// outermost run ends; never raises.
void EndRunCollectorSettings(lua_State* L);
