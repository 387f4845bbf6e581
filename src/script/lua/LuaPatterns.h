// LuaPatterns: string.find, string.match, string.gmatch and string.gsub with Lua 5.1's patterns,
// in place of the string library's own. Lua's matcher recurses once per pattern item without a
// limit and cannot be stopped while it backtracks; this one refuses a pattern that nests deeper
// than kMaxPatternDepth ("pattern too complex") and watches the run's time as it goes.
#pragma once

#include <lua.hpp>

inline constexpr int kMaxPatternDepth = 200;

// Replaces the four functions in the string table (which is also the strings' method table).
// Call inside a protected call, after the string library is open.
void OpenLuaPatterns(lua_State* L);
