// LuaTableFunctions: Lua 5.1's table library and unpack as the host hands them to scripts. The same
// results as Lua's own, but every loop looks at the run's clock every so many steps (a script
// chooses how far table.insert shifts, and a table of 30 elements can have a length of 2^29, so no
// loop here is short by itself), and unpack counts its range in 64 bits (Lua's own overflows and
// writes past the stack). Errors are raised with luaL_error (a longjmp): nothing here holds a C++
// object with a destructor.
#pragma once

#include <lua.hpp>

// Replaces concat, foreach, foreachi, maxn, insert, remove and sort of the table library and the
// global unpack; getn and setn stay Lua's own. Call after the libraries are open.
void OpenLuaTableFunctions(lua_State* L);
