// LuaObjectBinding: objects of the game database as Lua userdata "Brelloquin.TBrelloquinObject".
// Each userdata owns a heap copy of an object handle; its methods read and write typed fields by
// field id, name the object, walk links and relative object paths. The methods live in an __index
// table of their own and the metatable is hidden from scripts.
#pragma once

#include <lua.hpp>

class TBrelloquinObject;

inline constexpr const char* kObjectMetatableName = "Brelloquin.TBrelloquinObject";
// The argument error of a finalised object userdata.
inline constexpr const char* kFinalisedObjectText = "finalised Brelloquin.TBrelloquinObject";

// Creates the metatable with its methods in the registry; the stack is left as it was.
void RegisterObjectMetatable(lua_State* L);

// Pushes a new object userdata holding a new empty handle and returns that handle, for the caller
// to fill with C++ calls only: the userdata exists before any C++ object does.
TBrelloquinObject* NewObjectUserdata(lua_State* L);
// Pushes a new object userdata holding a new copy of the handle.
void PushObjectUserdata(lua_State* L, const TBrelloquinObject& handle);

// The userdata's block (the pointer to its handle copy); raises Lua's argument error naming
// "Brelloquin.TBrelloquinObject" for any other value.
TBrelloquinObject** CheckObjectUserdata(lua_State* L, int index);
// The handle copy of an object userdata; null for any other value or a finalised userdata. Never raises.
TBrelloquinObject* TestObjectUserdata(lua_State* L, int index);
// Checks as CheckObjectUserdata (raising for another value, and for a finalised userdata) and makes
// the handle refer to the userdata's object; true.
bool ReadObjectUserdata(lua_State* L, TBrelloquinObject& handle, int index);
