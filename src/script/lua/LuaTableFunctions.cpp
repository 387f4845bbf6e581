// LuaTableFunctions: the table library's loops and unpack, each as Lua 5.1 has it, with a step count
// that looks at the run's clock.
#include "script/lua/LuaTableFunctions.h"

#include "script/lua/TLuaHost.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// A comparison of two strings counts a step per this many bytes (they are compared byte by byte).
constexpr size_t kBytesPerStep = 64;

// The steps of a loop (a move, a call, a comparison), counted with the run's (TLuaHost::CountSteps):
// a function called by the loop, such as another of these, counts on the same count.
struct TSteps
{
    lua_State* L;

    void Step(unsigned work = 1) { TLuaHost::CountSteps(L, work); }
};

// The integer arguments as Lua's luaL_checkint and luaL_optint read them: the number made a
// lua_Integer by Lua, then cut to an int (2^32 + 2 reads as 2).
int CheckInt(lua_State* L, int index)
{
    return static_cast<int>(luaL_checkinteger(L, index));
}

int OptInt(lua_State* L, int index, int fallback)
{
    return lua_isnoneornil(L, index) ? fallback : CheckInt(L, index);
}

// The length of the table argument as Lua's table functions take it (the border # finds).
int CheckLength(lua_State* L, int index)
{
    luaL_checktype(L, index, LUA_TTABLE);
    return static_cast<int>(lua_objlen(L, index));
}

int Insert(lua_State* L)
{
    int64_t end = int64_t{CheckLength(L, 1)} + 1;
    int64_t position = end;
    switch (lua_gettop(L)) {
    case 2:
        break;
    case 3: {
        position = CheckInt(L, 2);
        end = std::max(end, position);
        // Moves t[i - 1] up to t[i] from the end down to the position, holes included.
        TSteps steps{L};
        for (int64_t i = end; i > position; --i) {
            steps.Step();
            lua_rawgeti(L, 1, static_cast<int>(i - 1));
            lua_rawseti(L, 1, static_cast<int>(i));
        }
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_rawseti(L, 1, static_cast<int>(position));
    return 0;
}

int Remove(lua_State* L)
{
    const int end = CheckLength(L, 1);
    int position = OptInt(L, 2, end);
    if (!(1 <= position && position <= end))
        return 0;
    lua_rawgeti(L, 1, position);
    TSteps steps{L};
    for (; position < end; ++position) {
        steps.Step();
        lua_rawgeti(L, 1, position + 1);
        lua_rawseti(L, 1, position);
    }
    lua_pushnil(L);
    lua_rawseti(L, 1, end);
    return 1;
}

void AddField(lua_State* L, luaL_Buffer* buffer, int i)
{
    lua_rawgeti(L, 1, i);
    if (!lua_isstring(L, -1))
        luaL_error(L, "invalid value (%s) at index %d in table for 'concat'", luaL_typename(L, -1), i);
    luaL_addvalue(buffer);
}

int Concat(lua_State* L)
{
    size_t separatorLength = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    luaL_checktype(L, 1, LUA_TTABLE);
    int i = OptInt(L, 3, 1);
    const int last = lua_isnoneornil(L, 4) ? static_cast<int>(lua_objlen(L, 1)) : CheckInt(L, 4);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    TSteps steps{L};
    for (; i < last; ++i) {
        steps.Step();
        AddField(L, &buffer, i);
        luaL_addlstring(&buffer, separator, separatorLength);
    }
    if (i == last)
        AddField(L, &buffer, i);
    luaL_pushresult(&buffer);
    return 1;
}

int ForEach(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    TSteps steps{L};
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        steps.Step();
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -3);
        lua_pushvalue(L, -3);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1))
            return 1;
        lua_pop(L, 2);
    }
    return 0;
}

int ForEachIndex(lua_State* L)
{
    const int count = CheckLength(L, 1);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    TSteps steps{L};
    for (int i = 1; i <= count; ++i) {
        steps.Step();
        lua_pushvalue(L, 2);
        lua_pushinteger(L, i);
        lua_rawgeti(L, 1, i);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1))
            return 1;
        lua_pop(L, 1);
    }
    return 0;
}

int MaxIndex(lua_State* L)
{
    lua_Number max = 0;
    luaL_checktype(L, 1, LUA_TTABLE);
    TSteps steps{L};
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        steps.Step();
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER)
            max = std::max(max, lua_tonumber(L, -1));
    }
    lua_pushnumber(L, max);
    return 1;
}

// ---- table.sort: Lua 5.1's quicksort, step for step (scripts may depend on the order in which it
// leaves equal elements). The table is at index 1, the order function (or nil) at index 2.

struct TSort
{
    lua_State* L;
    TSteps steps;
};

// Sets t[i] and t[j] to the two values on top of the stack (the top one to t[i]) and pops them.
void SetTwo(lua_State* L, int i, int j)
{
    lua_rawseti(L, 1, i);
    lua_rawseti(L, 1, j);
}

// Whether the value at index a sorts before the one at index b (both negative, from the top).
bool SortsBefore(TSort& sort, int a, int b)
{
    lua_State* L = sort.L;
    if (!lua_isnil(L, 2)) {
        sort.steps.Step();
        lua_pushvalue(L, 2);
        lua_pushvalue(L, a - 1);
        lua_pushvalue(L, b - 2);
        lua_call(L, 2, 1);
        const bool before = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return before;
    }
    unsigned work = 1;
    if (lua_type(L, a) == LUA_TSTRING && lua_type(L, b) == LUA_TSTRING)
        work += static_cast<unsigned>(std::min(std::min(lua_objlen(L, a), lua_objlen(L, b)) / kBytesPerStep,
                                               size_t{TLuaHost::kStepsPerTimeCheck}));
    sort.steps.Step(work);
    return lua_lessthan(L, a, b) != 0;
}

void SortRange(TSort& sort, int l, int u)
{
    lua_State* L = sort.L;
    while (l < u) {
        // Sorts a[l], a[(l + u) / 2] and a[u].
        lua_rawgeti(L, 1, l);
        lua_rawgeti(L, 1, u);
        if (SortsBefore(sort, -1, -2))
            SetTwo(L, l, u);
        else
            lua_pop(L, 2);
        if (u - l == 1)
            break;
        int i = (l + u) / 2;
        lua_rawgeti(L, 1, i);
        lua_rawgeti(L, 1, l);
        if (SortsBefore(sort, -2, -1))
            SetTwo(L, i, l);
        else {
            lua_pop(L, 1);
            lua_rawgeti(L, 1, u);
            if (SortsBefore(sort, -1, -2))
                SetTwo(L, i, u);
            else
                lua_pop(L, 2);
        }
        if (u - l == 2)
            break;
        // The pivot P = a[i] goes to a[u - 1]; a[l] <= P <= a[u], so l + 1 .. u - 2 is left.
        lua_rawgeti(L, 1, i);
        lua_pushvalue(L, -1);
        lua_rawgeti(L, 1, u - 1);
        SetTwo(L, i, u - 1);
        i = l;
        int j = u - 1;
        for (;;) {
            // a[l..i] <= P <= a[j..u]
            while (lua_rawgeti(L, 1, ++i), SortsBefore(sort, -1, -2)) {
                if (i > u)
                    luaL_error(L, "invalid order function for sorting");
                lua_pop(L, 1);
            }
            while (lua_rawgeti(L, 1, --j), SortsBefore(sort, -3, -1)) {
                if (j < l)
                    luaL_error(L, "invalid order function for sorting");
                lua_pop(L, 1);
            }
            if (j < i) {
                lua_pop(L, 3);
                break;
            }
            SetTwo(L, i, j);
        }
        lua_rawgeti(L, 1, u - 1);
        lua_rawgeti(L, 1, i);
        SetTwo(L, u - 1, i);
        // a[l..i-1] <= a[i] == P <= a[i+1..u]: the smaller part by recursion, the larger one here.
        if (i - l < u - i) {
            j = l;
            i = i - 1;
            l = i + 2;
        } else {
            j = i + 1;
            i = u;
            u = j - 2;
        }
        SortRange(sort, j, i);
    }
}

int Sort(lua_State* L)
{
    const int count = CheckLength(L, 1);
    luaL_checkstack(L, 40, "");
    if (!lua_isnoneornil(L, 2))
        luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    TSort sort{L, TSteps{L}};
    SortRange(sort, 1, count);
    return 0;
}

int Unpack(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int first = OptInt(L, 2, 1);
    const int last = lua_isnoneornil(L, 3) ? static_cast<int>(lua_objlen(L, 1)) : CheckInt(L, 3);
    if (first > last)
        return 0;
    const int64_t count = int64_t{last} - first + 1;
    if (count >= INT_MAX || !lua_checkstack(L, static_cast<int>(count)))
        return luaL_error(L, "too many results to unpack");
    for (int64_t i = first; i <= last; ++i)
        lua_rawgeti(L, 1, static_cast<int>(i));
    return static_cast<int>(count);
}

constexpr luaL_Reg kTableFunctions[] = {
    {"concat", &Concat}, {"foreach", &ForEach}, {"foreachi", &ForEachIndex}, {"maxn", &MaxIndex},
    {"insert", &Insert}, {"remove", &Remove},   {"sort", &Sort},
};

} // namespace

void OpenLuaTableFunctions(lua_State* L)
{
    lua_getglobal(L, LUA_TABLIBNAME);
    for (const luaL_Reg& function : kTableFunctions) {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, -2, function.name);
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, &Unpack);
    lua_setglobal(L, "unpack");
}
