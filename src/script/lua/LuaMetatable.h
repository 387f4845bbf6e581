// LuaMetatable: the closed metatable of a userdata kind: finaliser, text form, methods in an __index
// table of their own (so metamethods are not callable as methods) and __metatable hiding it; and the
// userdata kinds that own one heap T*: making one, and the check of a method's self.
#pragma once

#include "script/lua/TLuaHost.h"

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

// A userdata kind that owns one heap T*: its registry name (kName) and the argument error of a
// method called on a finalised one (kFinalised). Each binding specialises it for its T.
template <typename T>
struct TOwnedKind;

// The identity of the kind's metatable in the state, set by RegisterOwnedMetatable: a method
// compares it without a registry lookup.
template <typename T>
inline const void* gOwnedMetatable = nullptr;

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

// The closed metatable of the kind that owns a T*, its finaliser deleting the T.
template <typename T>
void RegisterOwnedMetatable(lua_State* L, lua_CFunction toString, std::span<const TLuaMethod> methods)
{
    gOwnedMetatable<T> = RegisterClosedMetatable(L, TOwnedKind<T>::kName, &CollectOwnedPointer<T>, toString, methods);
}

// Pushes a new userdata of the kind owning a new default T and returns the T, for the caller to
// fill with C++ calls only: the userdata exists before any C++ object does.
template <typename T>
T* NewOwnedUserdata(lua_State* L)
{
    auto* block = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
    *block = nullptr;
    luaL_getmetatable(L, TOwnedKind<T>::kName);
    lua_setmetatable(L, -2);
    *block = new T();
    return *block;
}

// Self of a method (argument 1) after the host's count of the call's work, which looks at the clock
// every so many calls: raises the type error naming the kind for another value and kFinalised for
// a finalised one. The metatable pushed for the comparison stays on the stack: a method's results
// are taken from the top, and popping it would cost every call.
template <typename T>
T* CheckSelf(lua_State* L)
{
    TLuaHost::CountWork(L);
    void* block = lua_touserdata(L, 1);
    if (block && lua_getmetatable(L, 1) && lua_topointer(L, -1) == gOwnedMetatable<T>) {
        T* self = *static_cast<T**>(block);
        if (!self)
            luaL_argerror(L, 1, TOwnedKind<T>::kFinalised);
        return self;
    }
    luaL_typerror(L, 1, TOwnedKind<T>::kName);
    return nullptr;
}
