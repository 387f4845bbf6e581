// LuaSpriteBinding: free-standing sprites as Lua userdata "Brelloquin.TSprite", made by the global
// function createSprite and edited through methods for the picture path, the cutting rectangle
// and the position. The methods live in an __index table of their own; the metatable is hidden.
#pragma once

#include <lua.hpp>

class TSprite;

inline constexpr const char* kSpriteMetatableName = "Brelloquin.TSprite";

// Creates the metatable with its methods and sets the global createSprite; the stack is left as it was.
void RegisterSpriteBinding(lua_State* L);
// Pushes a new sprite userdata that owns a new copy of the sprite.
void PushSpriteUserdata(lua_State* L, const TSprite& sprite);
// The userdata's block (the pointer to its sprite); raises Lua's argument error naming
// "Brelloquin.TSprite" for any other value.
TSprite** CheckSpriteUserdata(lua_State* L, int index);
