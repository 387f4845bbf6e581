// LuaSpriteBinding: the sprite userdata, its metatable, its methods and createSprite. As in the
// object binding, errors are raised only while no C++ object lives on the stack.
#include "script/lua/LuaSpriteBinding.h"

#include "data/files/TSprite.h"
#include "script/lua/LuaMetatable.h"
#include "script/lua/LuaNumbers.h"
#include "script/lua/LuaText.h"
#include "script/lua/TLuaHost.h"

#include <cstdint>
#include <iterator>

// Tells the owned-userdata helpers (NewOwnedUserdata, CheckSelf, RegisterOwnedMetatable) which
// metatable name marks a sprite; kFinalised is the second name the helpers take for this kind.
template <>
struct TOwnedKind<TSprite>
{
    static constexpr const char* kName = kSpriteMetatableName;
    static constexpr const char* kFinalised = "finalised Brelloquin.TSprite";
};

namespace {

// A key of the table at the index: the number truncated; 0 when missing, no number or out of range.
int IntegerKey(lua_State* L, int table, const char* key)
{
    // lua_getfield honours an __index metamethod on the table. lua_isnumber also accepts numeric
    // strings, so {x = "7"} reads 7, and {x = 3.9} reads 3.
    lua_getfield(L, table, key);
    int value = 0;
    // A number the conversion rejects (out of int range) reads as 0, not as a clamped value.
    if (lua_isnumber(L, -1) && !LuaNumberToIntTruncated(lua_tonumber(L, -1), value))
        value = 0;
    lua_pop(L, 1);
    return value;
}

// ---- C++ work; none of these calls Lua.

void SetPathFromLua(TSprite& sprite, const char* text, size_t length)
{
    // The text is read as a Unix path, so a backslash stays part of a file name.
    sprite.SetPath(LuaUnixPath(LuaToText(text, length)));
}

const std::string& SpriteText(const TSprite& sprite)
{
    if (sprite.IsEmpty())
        return TextToLuaScratch("Sprite: Empty");
    const wxRect& cut = sprite.GetCutting();
    // The right and bottom edges are computed in 64 bits so that x near INT_MAX plus the width
    // cannot overflow: x = 10, width = 5 gives right 14; a width of 0 gives right 9.
    const int64_t right = static_cast<int64_t>(cut.x) + cut.width - 1;
    const int64_t bottom = static_cast<int64_t>(cut.y) + cut.height - 1;
    return TextToLuaScratch(wxString::Format("Sprite: path %s, rect (%d,%d) - (%lld,%lld), pos (%d,%d)",
                                             sprite.GetPath().GetFullPath(wxPATH_UNIX), cut.x, cut.y,
                                             static_cast<long long>(right), static_cast<long long>(bottom),
                                             sprite.GetPosition().x, sprite.GetPosition().y));
}

// ---- The methods.

int SpriteToString(lua_State* L)
{
    // The text lives in the shared scratch; it is pushed right away, before any other conversion
    // can overwrite it.
    const std::string& text = SpriteText(*CheckSelf<TSprite>(L));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int SpriteSetPath(lua_State* L)
{
    TSprite* sprite = CheckSelf<TSprite>(L);
    size_t length = 0;
    // A value that is not a string makes the call do nothing; a string longer than kMaxScriptPath
    // raises before any change.
    const char* text = CheckedStringArgument(L, 2, length, &CheckScriptPath);
    if (!text)
        return 0;
    SetPathFromLua(*sprite, text, length);
    return 0;
}

int SpriteGetPath(lua_State* L)
{
    PushLuaPath(L, CheckSelf<TSprite>(L)->GetPath());
    return 1;
}

int SpriteSetRect(lua_State* L)
{
    TSprite* sprite = CheckSelf<TSprite>(L);
    // A non-table argument leaves the sprite unchanged; keys that are missing read as 0.
    if (lua_type(L, 2) != LUA_TTABLE)
        return 0;
    // Every field is written, so {x = 4, width = 10} sets the cutting to (4, 0, 10, 0), not just x
    // and width.
    wxRect cutting(0, 0, 0, 0);
    cutting.x = IntegerKey(L, 2, "x");
    cutting.y = IntegerKey(L, 2, "y");
    cutting.width = IntegerKey(L, 2, "width");
    cutting.height = IntegerKey(L, 2, "height");
    sprite->SetCutting(cutting);
    return 0;
}

int SpriteGetRect(lua_State* L)
{
    TLuaHost::PushRect(L, CheckSelf<TSprite>(L)->GetCutting());
    return 1;
}

int SpriteSetPosition(lua_State* L)
{
    TSprite* sprite = CheckSelf<TSprite>(L);
    if (lua_type(L, 2) != LUA_TTABLE)
        return 0;
    wxPoint position(0, 0);
    position.x = IntegerKey(L, 2, "x");
    position.y = IntegerKey(L, 2, "y");
    sprite->SetPosition(position);
    return 0;
}

int SpriteGetPosition(lua_State* L)
{
    TLuaHost::PushPoint(L, CheckSelf<TSprite>(L)->GetPosition());
    return 1;
}

// createSprite(text): a new default sprite whose picture path is the text.
int CreateSprite(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    // The length check may raise, so it runs before the userdata, and the sprite it owns, is
    // created; the new userdata stays on the stack as the result.
    CheckScriptPath(L, length);
    SetPathFromLua(*NewOwnedUserdata<TSprite>(L), text, length);
    return 1;
}

// Only these methods go into the __index table; tostring is handed to the metatable separately.
constexpr TLuaMethod kSpriteMethods[] = {
    {"setPath", &SpriteSetPath},         {"getPath", &SpriteGetPath},
    {"setRect", &SpriteSetRect},         {"getRect", &SpriteGetRect},
    {"setPosition", &SpriteSetPosition}, {"getPosition", &SpriteGetPosition},
};

} // namespace

void RegisterSpriteBinding(lua_State* L)
{
    RegisterOwnedMetatable<TSprite>(L, &SpriteToString, kSpriteMethods);
    lua_pushcfunction(L, &CreateSprite);
    lua_setglobal(L, "createSprite");
}

void PushSpriteUserdata(lua_State* L, const TSprite& sprite)
{
    *NewOwnedUserdata<TSprite>(L) = sprite;
}

TSprite** CheckSpriteUserdata(lua_State* L, int index)
{
    // luaL_checkudata compares the value's metatable with the one registered under
    // kSpriteMetatableName.
    return static_cast<TSprite**>(luaL_checkudata(L, index, kSpriteMetatableName));
}
