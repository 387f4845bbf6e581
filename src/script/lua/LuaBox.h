// LuaBox: C++ values whose storage belongs to Lua. A Lua error unwinds with longjmp and runs no C++
// destructor, so a binding keeps every C++ object that must live across a call that may raise in a
// box: a userdata whose finaliser destroys the value. The binding may destroy it early.
#pragma once

#include <lua.hpp>

#include <new>

namespace LuaBox {

template <typename T>
struct TBlock
{
    bool alive;
    alignas(T) unsigned char storage[sizeof(T)];

    T* Get() { return std::launder(reinterpret_cast<T*>(storage)); }
};

// Distinct per type: the registry key of the type's box metatable.
template <typename T>
inline const char kMetatableKey = 0;

template <typename T>
int Collect(lua_State* L)
{
    auto* block = static_cast<TBlock<T>*>(lua_touserdata(L, 1));
    if (block && block->alive) {
        block->alive = false;
        block->Get()->~T();
    }
    return 0;
}

// Pushes the box metatable of the type, creating it on first use.
template <typename T>
void PushMetatable(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kMetatableKey<T>));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, &Collect<T>);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_pushlightuserdata(L, const_cast<char*>(&kMetatableKey<T>));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Pushes a box holding a default value and returns the value. Everything that may raise happens
// before the value exists.
template <typename T>
T* New(lua_State* L)
{
    auto* block = static_cast<TBlock<T>*>(lua_newuserdata(L, sizeof(TBlock<T>)));
    block->alive = false;
    PushMetatable<T>(L);
    lua_setmetatable(L, -2);
    T* value = new (block->storage) T();
    block->alive = true;
    return value;
}

// Destroys the value of the box at the index now; its finaliser then does nothing.
template <typename T>
void Destroy(lua_State* L, int index)
{
    auto* block = static_cast<TBlock<T>*>(lua_touserdata(L, index));
    if (block && block->alive) {
        block->alive = false;
        block->Get()->~T();
    }
}

} // namespace LuaBox
