// LuaCollector: collectgarbage in steps of the incremental collector, and the settings of a run.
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
// A heap of at most this many kilobytes is collected in one call of Lua's own, at most some
// milliseconds even of the smallest objects; in steps it would cost a quarter more.
constexpr int kWholeCollectionKilobytes = 1024;
// A step multiplier above this would make one step of the collector, and so one allocation, more
// than kUnitsPerCall units; 0 would make it a whole cycle. A script's value is kept between them.
constexpr int kMaxStepMultiplier = kUnitsPerCall / kUnitsPerStepMultiplier;
constexpr int kMinStepMultiplier = 1;
// A pause below 100 sets the next cycle's threshold below the heap: the first allocation of that
// cycle puts the collector in debt of the difference, and lua_gc(LUA_GCSTEP) steps until the debt
// is paid, the rest of a cycle in one call. A script's pause is kept at 100 or more (a negative
// one, which holds the collector off as a large one does, stays).
constexpr int kMinPause = 100;

// Pacing against the memory limit. Lua 5.1 does not collect when an allocation is refused, and with
// the state's pause a cycle starts only once the heap has doubled: a script whose live data is past
// half the limit would run out of memory making garbage. From half the limit on, the next cycle
// starts halfway between what the state holds and the limit (or earlier, as the run's pause has
// it), and the step multiplier grows with the heap, so that a whole cycle is done while the script
// allocates half the memory left.
constexpr size_t kPacedFromLimitShare = 2;
// A cycle is at most about this many units of the collector's work per byte the state holds:
// marking costs a unit per byte of the tables marked, sweeping ten units per object (a small table
// is 56 bytes) or per slot of the string table.
constexpr uint64_t kCycleUnitsPerByte = 2;
// A step of the collector comes every 1024 bytes allocated.
constexpr uint64_t kBytesPerStep = 1024;
// Lua steps its collector once at an allocation, for a kilobyte of what it owes: a block of some
// kilobytes (a table's part, a long string) leaves the rest owed, and a loop of large blocks would
// run the heap to the limit before the collector had done a cycle. The host pays for such blocks
// itself. Once they pass a share of the room left under the limit, the allocator asks for a look at
// the next instruction, which pays for them.
constexpr size_t kRoomShare = 8;

struct TCollectorSettings
{
    int pause;
    int stepMultiplier;
};

// The state's own settings, read when it was built.
TCollectorSettings gDefaults{};
// What the running script asked for, which collectgarbage gives back as the previous value.
TCollectorSettings gAsked{};
// The run's settings within the bounds above.
TCollectorSettings gRun{};
// The settings the collector runs with: the run's, or paced ones.
TCollectorSettings gInForce{};
// Whether the run changed a setting, and whether it stopped the collector or held it off longer
// than the state's pause would (which the restored pause only ends at the end of the next cycle).
bool gChanged = false;
bool gHeldOff = false;
// Whether the script stopped the collector and has not restarted it: it is not paced then.
bool gStopped = false;
// Whether the collector is paced against the memory limit, and the settings it needs.
bool gPaced = false;
TCollectorSettings gPacedSettings{};

lua_CFunction gLuaCollectGarbage = nullptr;

// Bytes of large blocks allocated since the collector was last paid for them.
size_t gOwedBytes = 0;

// Gives the collector the run's settings, or the paced ones.
void Apply(lua_State* L)
{
    TCollectorSettings settings = gRun;
    if (gPaced)
        settings = {gRun.pause < 0 ? gPacedSettings.pause : std::min(gRun.pause, gPacedSettings.pause),
                    std::max(gRun.stepMultiplier, gPacedSettings.stepMultiplier)};
    if (settings.pause != gInForce.pause)
        lua_gc(L, LUA_GCSETPAUSE, settings.pause);
    if (settings.stepMultiplier != gInForce.stepMultiplier)
        lua_gc(L, LUA_GCSETSTEPMUL, settings.stepMultiplier);
    gInForce = settings;
}

// The pause under which the next cycle starts halfway between what the state holds and the limit
// (a cycle ends with about what the state holds live, and the pause is the next threshold's share
// of that, in percent).
int PacedPause(size_t inUse, size_t limit)
{
    const uint64_t held = std::max<uint64_t>(inUse, 1);
    const uint64_t halfway = (uint64_t{limit} + held) / 2;
    return static_cast<int>(std::clamp<uint64_t>(halfway * 100 / held, kMinPause, kMinPause * 2));
}

// The step multiplier under which a whole cycle of what the state holds is done while the script
// allocates half of what is left under the limit: a step does kUnitsPerStepMultiplier units per
// step multiplier, once per kBytesPerStep bytes allocated.
int PacedStepMultiplier(size_t inUse, size_t limit)
{
    const uint64_t halfLeft = (limit - std::min(inUse, limit)) / 2;
    const uint64_t cycleUnits = uint64_t{inUse} * kCycleUnitsPerByte;
    const uint64_t unitsPerStepMultiplier = halfLeft / kBytesPerStep * kUnitsPerStepMultiplier;
    if (unitsPerStepMultiplier == 0)
        return kMaxStepMultiplier;
    return static_cast<int>(std::clamp<uint64_t>(cycleUnits / unitsPerStepMultiplier + 1, kMinStepMultiplier,
                                                  kMaxStepMultiplier));
}

// The size of a lua_gc step of about kUnitsPerCall units at the step multiplier in force.
int StepSize()
{
    return std::max(0, kUnitsPerCall / (kUnitsPerStepMultiplier * gInForce.stepMultiplier) - 1);
}

// Clears what the collector owes Lua (the allocations past its threshold) at the smallest step
// multiplier: lua_gc(LUA_GCSTEP) takes a step for every kilobyte owed, each a small piece of work
// here, where at the multiplier in force each would be a whole step's. The host pays the large
// blocks behind that debt itself (PayOwed). True when a cycle ended.
bool PayDebt(lua_State* L)
{
    lua_gc(L, LUA_GCSETSTEPMUL, kMinStepMultiplier);
    const bool ended = lua_gc(L, LUA_GCSTEP, 0) == 1;
    lua_gc(L, LUA_GCSETSTEPMUL, gInForce.stepMultiplier);
    return ended;
}

// Steps of the collector at the multiplier in force for so many kilobytes, as Lua's own would take
// them, in pieces of StepSize() with a look at the clock before each; true once a cycle ends.
bool StepKilobytes(lua_State* L, int64_t kilobytes)
{
    const int piece = StepSize();
    while (kilobytes > 0) {
        TLuaHost::CheckTime(L);
        const int64_t size = std::min<int64_t>(kilobytes, int64_t{piece} + 1) - 1;
        if (lua_gc(L, LUA_GCSTEP, static_cast<int>(size)) == 1)
            return true;
        kilobytes -= size + 1;
    }
    return false;
}

// Pays the collector for the large blocks allocated since it was last paid: Lua's debt is cleared,
// and the steps it would have taken for those bytes are taken. True once a cycle ends (what is left
// of the payment is then dropped: the garbage of those blocks went with the cycle).
bool PayOwed(lua_State* L)
{
    const int64_t kilobytes = static_cast<int64_t>(gOwedBytes / kBytesPerStep);
    gOwedBytes = 0;
    return PayDebt(L) || StepKilobytes(L, kilobytes);
}

// Steps until the cycle in progress ends, the clock looked at before each but the debt's.
void FinishCycle(lua_State* L)
{
    if (PayDebt(L))
        return;
    const int size = StepSize();
    do
        TLuaHost::CheckTime(L);
    while (lua_gc(L, LUA_GCSTEP, size) == 0);
}

// "step" of the size Lua's own takes (a size past the heap, or below zero, is the heap's), after
// what the allocations owe, in pieces; true once a cycle ends, where Lua's own ends too.
bool Step(lua_State* L, int value)
{
    if (PayOwed(L))
        return true;
    const int64_t heapKilobytes = lua_gc(L, LUA_GCCOUNT, 0);
    const int64_t size = value < 0 || value > heapKilobytes ? heapKilobytes : value;
    // lua_gc(LUA_GCSTEP, n) takes n + 1 steps.
    return StepKilobytes(L, size + 1);
}

// "setpause" and "setstepmul": the previous value asked for is given back.
void Set(lua_State* L, int what, int value)
{
    int& asked = what == LUA_GCSETPAUSE ? gAsked.pause : gAsked.stepMultiplier;
    lua_pushnumber(L, asked);
    asked = value;
    gChanged = true;
    if (what == LUA_GCSETPAUSE) {
        gHeldOff = gHeldOff || value < 0 || value > gDefaults.pause;
        gRun.pause = value < 0 ? value : std::max(value, kMinPause);
    } else
        gRun.stepMultiplier = std::clamp(value, kMinStepMultiplier, kMaxStepMultiplier);
    Apply(L);
}

// The collector runs with the state's own settings, as a new run finds them. The pace against the
// memory limit stays: it follows what the state holds, not the run.
void UseDefaults(lua_State* L)
{
    gAsked = gDefaults;
    gRun = {std::max(gDefaults.pause, kMinPause),
            std::clamp(gDefaults.stepMultiplier, kMinStepMultiplier, kMaxStepMultiplier)};
    gChanged = gHeldOff = gStopped = false;
    Apply(L);
}

// Whether the collector runs: the script has neither stopped it nor held it off (a negative pause),
// or it is paced against the limit, which a negative pause does not hold off.
bool Collecting()
{
    return !gStopped && (gPaced || gRun.pause >= 0);
}

// The large blocks the allocator may count before the collector is paid for them: a share of the
// room left under the limit, so that the collector has done its work for them long before the
// room is gone.
size_t DueBytes(size_t inUse, size_t limit)
{
    return (limit - std::min(inUse, limit)) / kRoomShare;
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
    case eSetPause:
        Set(L, LUA_GCSETPAUSE, value);
        return 1;
    case eSetStepMultiplier:
        Set(L, LUA_GCSETSTEPMUL, value);
        return 1;
    case eStop:
        gChanged = gHeldOff = gStopped = true;
        return gLuaCollectGarbage(L);
    case eRestart:
        gStopped = false;
        return gLuaCollectGarbage(L);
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
    // Lua gives a setting only in exchange for a new one.
    gDefaults.pause = lua_gc(L, LUA_GCSETPAUSE, 0);
    gDefaults.stepMultiplier = lua_gc(L, LUA_GCSETSTEPMUL, 0);
    gInForce = {0, 0};
    gPaced = false;
    gOwedBytes = 0;
    UseDefaults(L);
}

void CollectAllGarbage(lua_State* L)
{
    TLuaHost::CheckTime(L);
    if (lua_gc(L, LUA_GCCOUNT, 0) <= kWholeCollectionKilobytes) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return;
    }
    // The cycle in progress may have marked what became garbage since it began: the whole cycle
    // after it frees that too.
    FinishCycle(L);
    FinishCycle(L);
    gOwedBytes = 0;
}

bool OweLuaCollector(size_t bytes, size_t inUse, size_t limit)
{
    gOwedBytes += bytes;
    return Collecting() && gOwedBytes >= DueBytes(inUse, limit);
}

void PaceLuaCollector(lua_State* L, size_t inUse, size_t limit)
{
    const bool paced = !gStopped && inUse >= limit / kPacedFromLimitShare;
    if (paced || gPaced) {
        const bool starting = paced && !gPaced;
        gPaced = paced;
        if (paced)
            gPacedSettings = {PacedPause(inUse, limit), PacedStepMultiplier(inUse, limit)};
        Apply(L);
        // The next cycle's threshold was set under the settings before, maybe past the limit: the
        // cycle starts at the next allocation.
        if (starting)
            lua_gc(L, LUA_GCRESTART, 0);
    }
    if (Collecting() && gOwedBytes >= DueBytes(inUse, limit))
        PayOwed(L);
}

void EndRunCollectorSettings(lua_State* L)
{
    if (!gChanged)
        return;
    const bool heldOff = gHeldOff;
    UseDefaults(L);
    if (heldOff)
        lua_gc(L, LUA_GCRESTART, 0);
}
