// LuaCollector: the host's collectgarbage and its full collections. A full collection ("collect",
// and the host's own) and a "step" of a large size go in steps of Lua's incremental collector, with
// a look at the run's clock between two steps, so that they end with the run's time however large
// the heap. The results are Lua's own.
#pragma once

#include <lua.hpp>

// Puts the host's collectgarbage in place of Lua's own in the globals. Call inside the protected
// build.
void OpenLuaCollector(lua_State* L);
// A full collection: the cycle in progress is finished, then one whole cycle runs, so that what
// was garbage at the call is freed. Inside a run, raises the run's stop between two steps once its
// time is up (TLuaHost::CheckTime).
void CollectAllGarbage(lua_State* L);
