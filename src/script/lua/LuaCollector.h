// LuaCollector: the host's collectgarbage, its full collections and the collector's pace. A full
// collection ("collect", and the host's own) and a "step" of a large size go in steps of Lua's
// incremental collector, with a look at the run's clock between two steps, so that they end with
// the run's time however large the heap. The collector settings a script makes ("setpause",
// "setstepmul", "stop") last until its outermost run ends; then the state's own settings return. A
// step multiplier is kept within bounds under which one step of the collector stays milliseconds
// of work, and a pause at 100 or more, so that no cycle starts in debt of the heap. The results are
// Lua's own: a setting gives back the previous value the script asked for. Past half the memory
// limit the collector is paced against the limit.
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
// Paces the collector against the memory limit once the state holds half of it: a cycle starts
// halfway between what the state holds and the limit, and the step multiplier grows as the heap
// nears the limit, so that a script runs out of memory only when its live data nears the limit;
// below half the run's own settings are back. Not while the script has stopped the collector.
// Call at a safe point (the instruction hook); never raises.
void PaceLuaCollector(lua_State* L, size_t inUse, size_t limit);
// Gives the collector the state's own settings again after a run that changed them, and starts it
// again when the run stopped it or held it off. Called when an outermost run ends; never raises.
void EndRunCollectorSettings(lua_State* L);
