// LuaMetatable: the closed metatable of a userdata kind: finaliser, text form, methods in an __index
// table of their own (so metamethods are not callable as methods) and __metatable hiding it.
#pragma once

#include <lua.hpp>

#include <span>

struct TLuaMethod
{
    const char* name;
    lua_CFunction function;
};

// The finaliser of a userdata that holds one owned T*: deletes it once and leaves null, which the
// methods then refuse.
template <typename T>
int CollectOwnedPointer(lua_State* L)
{
    auto* block = static_cast<T**>(lua_touserdata(L, 1));
    if (block && *block) {
        delete *block;
        *block = nullptr;
    }
    return 0;
}

// Creates the named metatable in the registry and returns its identity, for type checks.
inline const void* RegisterClosedMetatable(lua_State* L, const char* name, lua_CFunction collect,
                                           lua_CFunction toString, std::span<const TLuaMethod> methods)
{
    luaL_newmetatable(L, name);
    const int metatable = lua_gettop(L);
    const void* identity = lua_topointer(L, metatable);
    lua_pushcfunction(L, collect);
    lua_setfield(L, metatable, "__gc");
    lua_pushcfunction(L, toString);
    lua_setfield(L, metatable, "__tostring");
    lua_pushboolean(L, 0);
    lua_setfield(L, metatable, "__metatable");
    lua_createtable(L, 0, static_cast<int>(methods.size()));
    for (const TLuaMethod& method : methods) {
        lua_pushcfunction(L, method.function);
        lua_setfield(L, -2, method.name);
    }
    lua_setfield(L, metatable, "__index");
    lua_pop(L, 1);
    return identity;
}
