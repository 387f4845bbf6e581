// The cost of an object getter called from a script: o:getInt(VValueInt) on a Values object in
// one Lua loop of 1,000,000 iterations, against the same loop calling o:bareInt(VValueInt), a bare
// C function in the same method table that pushes the same integer. Nanoseconds of processor time
// per call in the fastest loop of each, and their ratio, are printed last, one "name: value" a line.
#include "TBenchFigures.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/TLuaHost.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <wx/log.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <cstdio>
#include <memory>

namespace
{
constexpr double kCallsPerLoop = 1'000'000;

struct TFigures
{
    double getterNs = 0;
    double bareNs = 0;
    // Hands the figures to the reporter once both sides have run.
    void Publish() const
    {
        if (getterNs <= 0 || bareNs <= 0)
            return;
        TBenchFigures::Get().Add("lua_getter_ns", getterNs);
        TBenchFigures::Get().Add("lua_bare_ns", bareNs);
        TBenchFigures::Get().Add("lua_getter_to_bare_ratio", getterNs / bareNs);
    }
};
TFigures gFigures;

int gBareValue = 0;

int BareInt(lua_State* L)
{
    lua_pushinteger(L, gBareValue);
    return 1;
}

// A game with one Values object, the host started on it and both loops defined.
class TBenchHost
{
public:
    TBenchHost()
    {
        TBrelloquinObject game;
        fGame.GetGameObject(game);
        TBrelloquinObject scene;
        fGame.CreateObject(scene, eScenes, game, XN_GameSceneLinks);
        scene.SetName("Scene");
        TBrelloquinObject value;
        fGame.CreateObject(value, eValues, scene, XN_SceneValues);
        value.SetName("Value");
        value.SetInt(XN_ValueInt, 17, false);
        gBareValue = value.GetInt(XN_ValueInt);

        TLuaHost::Init(&fGame, false);
        lua_State* L = TLuaHost::GetState();
        luaL_getmetatable(L, kObjectMetatableName);
        lua_getfield(L, -1, "__index");
        lua_pushcfunction(L, &BareInt);
        lua_setfield(L, -2, "bareInt");
        lua_pop(L, 2);
        fReady = TLuaHost::RunString(wxString::Format(
            "local o = game:getObject('.GameSceneLinks[Scene].SceneValues[Value]')\n"
            "function getterLoop() for i = 1, %d do o:getInt(VValueInt) end end\n"
            "function bareLoop() for i = 1, %d do o:bareInt(VValueInt) end end\n"
            "assert(o:getInt(VValueInt) == 17 and o:bareInt(VValueInt) == 17)",
            static_cast<int>(kCallsPerLoop), static_cast<int>(kCallsPerLoop)));
    }
    ~TBenchHost() { TLuaHost::Close(); }

    bool IsReady() const { return fReady; }

private:
    TBrelloquinGame fGame;
    bool fReady = false;
};

TBenchHost& Host()
{
    static TBenchHost host;
    return host;
}

// Processor time of one run of the loop function, in seconds.
double LoopSeconds(const char* loop, bool& ok)
{
    const std::clock_t start = std::clock();
    ok = TLuaHost::RunString(loop) && ok;
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The two loops alternate, and each side counts its fastest run: the machine's other work can
// only slow a run down, so the fastest is the closest to the loop's own cost, on both sides alike.
void LuaGetterAgainstBare(benchmark::State& state)
{
    if (!Host().IsReady()) {
        state.SkipWithError("the benchmark script did not run");
        return;
    }
    bool ok = true;
    double getterSeconds = std::numeric_limits<double>::max();
    double bareSeconds = std::numeric_limits<double>::max();
    for (auto _ : state) {
        getterSeconds = std::min(getterSeconds, LoopSeconds("getterLoop()", ok));
        bareSeconds = std::min(bareSeconds, LoopSeconds("bareLoop()", ok));
    }
    if (!ok) {
        state.SkipWithError("a loop failed");
        return;
    }
    gFigures.getterNs = getterSeconds * 1e9 / kCallsPerLoop;
    gFigures.bareNs = bareSeconds * 1e9 / kCallsPerLoop;
    gFigures.Publish();
}
BENCHMARK(LuaGetterAgainstBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
