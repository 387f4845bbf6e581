// TLuaHost: conversion of points, rectangles, sprites and lists between the data model and Lua
// tables. Readers keep only trivially destructible locals while they call Lua, and do their text
// and path work in helpers that return before Lua is called again.
#include "script/lua/TLuaHost.h"

#include "data/files/TSprite.h"
#include "script/lua/LuaNumbers.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/LuaText.h"
#include "script/lua/TObjectPath.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace {

int Absolute(lua_State* L, int index)
{
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

enum class TKey { Missing, Read, Refused };

// A key of the table read as an integer: a value that is neither a number nor a numeric string
// counts as 0; a number that does not fit is refused.
TKey ReadIntegerKey(lua_State* L, int table, const char* key, int& value)
{
    lua_getfield(L, table, key);
    TKey result = TKey::Read;
    if (lua_isnil(L, -1))
        result = TKey::Missing;
    else if (!lua_isnumber(L, -1))
        value = 0;
    else if (!LuaNumberToIntTruncated(lua_tonumber(L, -1), value))
        result = TKey::Refused;
    lua_pop(L, 1);
    return result;
}

// An optional number key of a sprite table: -1 when it is no number.
bool ReadSpriteNumber(lua_State* L, int table, const char* key, bool rounded, int& value)
{
    lua_getfield(L, table, key);
    bool ok = true;
    value = -1;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        const double number = lua_tonumber(L, -1);
        ok = rounded ? LuaNumberToIntRounded(number, value) : LuaNumberToIntTruncated(number, value);
    }
    lua_pop(L, 1);
    return ok;
}

// The most elements of a list a script may hand to the player: the host's list may take more memory
// per element than Lua's array (and one Lua value may fill every element).
constexpr int kMaxScriptListLength = 1 << 20;
// A long list looks at the run's time every this many elements.
constexpr int kElementsPerTimeCheck = 64;

// The elements 1, 2, 3 ... of the table up to the first nil, each given to read by its stack
// index; false when the value is no table or an element is refused. Elements are read raw: a
// metatable cannot make up endless elements.
template <typename ReadElement>
bool ReadArray(lua_State* L, int index, ReadElement readElement)
{
    index = Absolute(L, index);
    if (lua_type(L, index) != LUA_TTABLE)
        return false;
    for (int key = 1;; ++key) {
        if (key % kElementsPerTimeCheck == 0)
            TLuaHost::CheckTime(L);
        if (key > kMaxScriptListLength)
            luaL_error(L, "list too long for the player (at most %d elements)", kMaxScriptListLength);
        lua_rawgeti(L, index, key);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return true;
        }
        const bool ok = readElement(lua_gettop(L));
        lua_pop(L, 1);
        if (!ok)
            return false;
    }
}

// A list of numbers, each element a Lua number the conversion takes.
template <typename TList, typename T>
bool ReadNumberList(lua_State* L, TList& list, int index, bool (*convert)(double, T&))
{
    return ReadArray(L, index, [&](int element) {
        T value{};
        if (lua_type(L, element) != LUA_TNUMBER || !convert(lua_tonumber(L, element), value))
            return false;
        list.push_back(value);
        return true;
    });
}

// A list of points or of rects, each element read by the reader of one (from a zero value).
template <typename TList, typename T>
bool ReadShapeList(lua_State* L, TList& list, int index, bool (*read)(lua_State*, T&, int))
{
    return ReadArray(L, index, [&](int element) {
        T value{};
        if (!read(L, value, element))
            return false;
        list.push_back(value);
        return true;
    });
}

// The texts of one list count together against kMaxScriptText (one Lua string may fill every
// element), and as the run's work.
void CheckListText(lua_State* L, size_t& total, size_t length)
{
    const size_t before = total;
    total += std::min(length, kMaxScriptText + 1);
    if (total > kMaxScriptText)
        CheckScriptText(L, total); // raises "text too long for the player"
    constexpr size_t kUnit = TLuaHost::kTextPerWorkUnit;
    TLuaHost::CountWork(L, static_cast<int64_t>(total / kUnit - before / kUnit));
}

// A list of texts or paths: each element a Lua string, checked by the check of one (if any) and
// counted with the others against kMaxScriptText, then appended.
template <typename TList>
bool ReadTextList(lua_State* L, TList& list, int index, void (*check)(lua_State*, size_t),
                  void (*append)(TList&, const char*, size_t))
{
    size_t total = 0;
    return ReadArray(L, index, [&](int element) {
        if (lua_type(L, element) != LUA_TSTRING)
            return false;
        size_t length = 0;
        const char* text = lua_tolstring(L, element, &length);
        if (check)
            check(L, length);
        CheckListText(L, total, length);
        append(list, text, length);
        return true;
    });
}

// ---- C++ work of the readers; none of these calls Lua.

void SetSpritePath(TSprite& sprite, const char* text, size_t length)
{
    sprite.SetPath(LuaNativePath(LuaToText(text, length)));
}

void AppendString(TStringList& list, const char* text, size_t length)
{
    list.push_back(LuaToText(text, length));
}

void AppendPath(TPathList& list, const char* text, size_t length)
{
    list.push_back(LuaNativePath(LuaToText(text, length)));
}

bool AppendResolved(TObjectList& list, const char* text, size_t length)
{
    TBrelloquinObject object;
    if (!TObjectPath::Resolve(LuaToText(text, length), object))
        return false;
    list.PushBack(object);
    return true;
}

} // namespace

bool TLuaHost::ReadPoint(lua_State* L, wxPoint& point, int index)
{
    index = Absolute(L, index);
    return ReadIntegerKey(L, index, "x", point.x) == TKey::Read && ReadIntegerKey(L, index, "y", point.y) == TKey::Read;
}

bool TLuaHost::ReadRect(lua_State* L, wxRect& rect, int index)
{
    index = Absolute(L, index);
    return ReadIntegerKey(L, index, "x", rect.x) == TKey::Read && ReadIntegerKey(L, index, "y", rect.y) == TKey::Read
        && ReadIntegerKey(L, index, "width", rect.width) == TKey::Read
        && ReadIntegerKey(L, index, "height", rect.height) == TKey::Read;
}

namespace {

// ReadSprite; the path counts to the total of a list when one is given.
bool ReadSpriteCounting(lua_State* L, TSprite& sprite, int index, size_t* total)
{
    index = Absolute(L, index);
    lua_getfield(L, index, "path");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    size_t length = 0;
    const int pathType = lua_type(L, -1);
    const char* path = pathType == LUA_TSTRING || pathType == LUA_TNUMBER ? lua_tolstring(L, -1, &length) : "";
    CheckScriptPath(L, length);
    if (total)
        CheckListText(L, *total, length);
    SetSpritePath(sprite, path, length);
    lua_pop(L, 1);

    lua_getfield(L, index, "position");
    if (lua_type(L, -1) == LUA_TTABLE) {
        wxPoint position(0, 0);
        TLuaHost::ReadPoint(L, position, -1);
        sprite.SetPosition(position);
    }
    lua_pop(L, 1);

    int mode = -1;
    int color = -1;
    if (!ReadSpriteNumber(L, index, "transparency", true, mode) || !ReadSpriteNumber(L, index, "transpcolor", false, color))
        return false;
    sprite.SetTransparency(mode, color);

    lua_getfield(L, index, "cutting");
    if (lua_type(L, -1) == LUA_TTABLE) {
        wxRect cutting(0, 0, 0, 0);
        TLuaHost::ReadRect(L, cutting, -1);
        sprite.SetCutting(cutting);
    }
    lua_pop(L, 1);

    int pause = -1;
    if (!ReadSpriteNumber(L, index, "pause", false, pause))
        return false;
    sprite.SetPause(pause);
    return true;
}

} // namespace

bool TLuaHost::ReadSprite(lua_State* L, TSprite& sprite, int index)
{
    return ReadSpriteCounting(L, sprite, index, nullptr);
}

bool TLuaHost::ReadIntList(lua_State* L, TIntList& list, int index)
{
    return ReadNumberList(L, list, index, &LuaNumberToIntTruncated);
}

bool TLuaHost::ReadFloatList(lua_State* L, TFloatList& list, int index)
{
    return ReadNumberList(L, list, index, &LuaNumberToFloat);
}

bool TLuaHost::ReadPointList(lua_State* L, TPointList& list, int index)
{
    return ReadShapeList(L, list, index, &TLuaHost::ReadPoint);
}

bool TLuaHost::ReadRectList(lua_State* L, TRectList& list, int index)
{
    return ReadShapeList(L, list, index, &TLuaHost::ReadRect);
}

bool TLuaHost::ReadStringList(lua_State* L, TStringList& list, int index)
{
    return ReadTextList(L, list, index, nullptr, &AppendString);
}

bool TLuaHost::ReadPathList(lua_State* L, TPathList& list, int index)
{
    return ReadTextList(L, list, index, &CheckScriptPath, &AppendPath);
}

bool TLuaHost::ReadSpriteList(lua_State* L, TSpriteList& list, int index)
{
    size_t total = 0;
    return ReadArray(L, index, [&](int element) {
        if (lua_type(L, element) != LUA_TTABLE)
            return false;
        // The sprite is read in place at the end of the list, so no C++ value lives on this frame.
        list.emplace_back();
        if (ReadSpriteCounting(L, list.back(), element, &total))
            return true;
        list.pop_back();
        return false;
    });
}

bool TLuaHost::ReadObjectList(lua_State* L, TObjectList& list, int index)
{
    size_t total = 0;
    return ReadArray(L, index, [&](int element) {
        switch (lua_type(L, element)) {
        case LUA_TUSERDATA: {
            TBrelloquinObject* object = *CheckObjectUserdata(L, element);
            if (!object)
                luaL_argerror(L, element, kFinalisedObjectText);
            list.PushBack(*object);
            return true;
        }
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, element, &length);
            CheckListText(L, total, length);
            return AppendResolved(list, text, length);
        }
        default:
            return false;
        }
    });
}

void TLuaHost::PushPoint(lua_State* L, const wxPoint& point)
{
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, point.x);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, point.y);
    lua_setfield(L, -2, "y");
}

void TLuaHost::PushRect(lua_State* L, const wxRect& rect)
{
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, rect.x);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, rect.y);
    lua_setfield(L, -2, "y");
    lua_pushinteger(L, rect.width);
    lua_setfield(L, -2, "width");
    lua_pushinteger(L, rect.height);
    lua_setfield(L, -2, "height");
}

void TLuaHost::PushSprite(lua_State* L, const TSprite& sprite)
{
    lua_createtable(L, 0, 6);
    PushLuaPath(L, sprite.GetPath());
    lua_setfield(L, -2, "path");
    PushPoint(L, sprite.GetPosition());
    lua_setfield(L, -2, "position");
    lua_pushinteger(L, sprite.GetTransparencyMode());
    lua_setfield(L, -2, "transparency");
    lua_pushinteger(L, sprite.GetTransparencyColor());
    lua_setfield(L, -2, "transpcolor");
    PushRect(L, sprite.GetCutting());
    lua_setfield(L, -2, "cutting");
    lua_pushinteger(L, sprite.GetPause());
    lua_setfield(L, -2, "pause");
}

namespace {

template <typename List, typename PushElement>
void PushArray(lua_State* L, const List& list, PushElement pushElement)
{
    size_t count = 0;
    if constexpr (std::is_same_v<List, TObjectList>)
        count = list.Size();
    else
        count = list.size();
    lua_createtable(L, static_cast<int>(std::min<size_t>(count, INT_MAX)), 0);
    int key = 0;
    for (const auto& element : list) {
        pushElement(element);
        lua_rawseti(L, -2, ++key);
    }
}

} // namespace

void TLuaHost::PushIntList(lua_State* L, const TIntList& list)
{
    PushArray(L, list, [&](int value) { lua_pushinteger(L, value); });
}

void TLuaHost::PushFloatList(lua_State* L, const TFloatList& list)
{
    PushArray(L, list, [&](float value) { lua_pushnumber(L, value); });
}

void TLuaHost::PushPointList(lua_State* L, const TPointList& list)
{
    PushArray(L, list, [&](const wxPoint& point) { PushPoint(L, point); });
}

void TLuaHost::PushRectList(lua_State* L, const TRectList& list)
{
    PushArray(L, list, [&](const wxRect& rect) { PushRect(L, rect); });
}

void TLuaHost::PushStringList(lua_State* L, const TStringList& list)
{
    PushArray(L, list, [&](const wxString& text) { PushLuaText(L, text); });
}

void TLuaHost::PushPathList(lua_State* L, const TPathList& list)
{
    PushArray(L, list, [&](const wxFileName& path) { PushLuaPath(L, path); });
}

void TLuaHost::PushSpriteList(lua_State* L, const TSpriteList& list)
{
    PushArray(L, list, [&](const TSprite& sprite) { PushSprite(L, sprite); });
}

void TLuaHost::PushObjectList(lua_State* L, const TObjectList& list)
{
    PushArray(L, list, [&](const std::unique_ptr<TBrelloquinObject>& handle) { PushObjectUserdata(L, *handle); });
}
