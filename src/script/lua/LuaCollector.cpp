// LuaCollector: collectgarbage in steps of the incremental collector.
#include "script/lua/LuaCollector.h"

#include "script/lua/TLuaHost.h"

#include <algorithm>
#include <cstdint>

namespace {

// Lua 5.1 does (GCSTEPSIZE / 100) * stepmul units of the collector's work in one step, and
// lua_gc(LUA_GCSTEP, n) does n + 1 steps. A unit is about a byte marked or a tenth of an object
// swept: 100,000 units are some milliseconds with millions of short strings held, and a whole
// cycle of a new state's small heap takes one or two calls.
constexpr int kUnitsPerStepMultiplier = 10;
constexpr int kUnitsPerCall = 100'000;
lua_CFunction gLuaCollectGarbage = nullptr;

// The size of a lua_gc step of about kUnitsPerCall units at the step multiplier the collector
// runs with.
int StepSize(lua_State* L)
{
    // Lua gives a setting only in exchange for a new one.
    const int stepMultiplier = lua_gc(L, LUA_GCSETSTEPMUL, 0);
    lua_gc(L, LUA_GCSETSTEPMUL, stepMultiplier);
    if (stepMultiplier <= 0)
        return 0;
    return static_cast<int>(std::max<int64_t>(0, kUnitsPerCall / (int64_t{kUnitsPerStepMultiplier} * stepMultiplier) - 1));
}

// Steps until the cycle in progress ends.
void FinishCycle(lua_State* L)
{
    const int size = StepSize(L);
    while (lua_gc(L, LUA_GCSTEP, size) == 0)
        TLuaHost::CheckTime(L);
}

// "step" of the size Lua's own takes (a size past the heap, or below zero, is the heap's), in
// pieces of StepSize; true once a cycle ends, where Lua's own ends too.
bool Step(lua_State* L, int value)
{
    const int64_t heapKilobytes = lua_gc(L, LUA_GCCOUNT, 0);
    int64_t size = value < 0 || value > heapKilobytes ? heapKilobytes : value;
    const int piece = StepSize(L);
    while (size > piece) {
        if (lua_gc(L, LUA_GCSTEP, piece) == 1)
            return true;
        size -= piece + 1;
        TLuaHost::CheckTime(L);
    }
    return lua_gc(L, LUA_GCSTEP, static_cast<int>(size)) == 1;
}

// Lua's options, in Lua's order.
enum TOption
{
    eStop,
    eRestart,
    eCollect,
    eCount,
    eStep,
    eSetPause,
    eSetStepMultiplier
};
const char* const kOptions[] = {"stop", "restart", "collect", "count", "step", "setpause", "setstepmul", nullptr};

int CollectGarbage(lua_State* L)
{
    TLuaHost::CheckTime(L);
    const int option = luaL_checkoption(L, 1, "collect", kOptions);
    const int value = luaL_optint(L, 2, 0);
    switch (option) {
    case eCollect:
        CollectAllGarbage(L);
        lua_pushnumber(L, 0);
        return 1;
    case eStep:
        lua_pushboolean(L, Step(L, value));
        return 1;
    default:
        return gLuaCollectGarbage(L);
    }
}

} // namespace

void OpenLuaCollector(lua_State* L)
{
    lua_getglobal(L, "collectgarbage");
    gLuaCollectGarbage = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    lua_register(L, "collectgarbage", &CollectGarbage);
}

void CollectAllGarbage(lua_State* L)
{
    // The cycle in progress may have marked what became garbage since it began: the whole cycle
    // after it frees that too.
    FinishCycle(L);
    TLuaHost::CheckTime(L);
    FinishCycle(L);
}
