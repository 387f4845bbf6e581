// The cost of an object getter called from a script: o:getInt(VValueInt) on a Values object in
// one Lua loop of 1,000,000 iterations, against the same loop calling o:bareInt(VValueInt), a bare
// C function in the same method table that pushes the same integer. Nanoseconds of processor time
// per call of both and their ratio are printed last, one "name: value" a line.
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TBrelloquinGame.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/TLuaHost.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <wx/log.h>

#include <ctime>
#include <cstdio>
#include <memory>

namespace
{
constexpr double kCallsPerLoop = 1'000'000;

struct TFigures
{
    double getterNs = 0;
    double bareNs = 0;
    ~TFigures()
    {
        if (getterNs <= 0 || bareNs <= 0)
            return;
        std::printf("lua_getter_ns: %.9g\n", getterNs);
        std::printf("lua_bare_ns: %.9g\n", bareNs);
        std::printf("lua_getter_to_bare_ratio: %.9g\n", getterNs / bareNs);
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

// Processor time of one run of the loop function, in seconds. The two loops alternate within one
// benchmark, so a change in the machine's load falls on both alike.
double LoopSeconds(const char* loop, bool& ok)
{
    const std::clock_t start = std::clock();
    ok = TLuaHost::RunString(loop) && ok;
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void LuaGetterAgainstBare(benchmark::State& state)
{
    if (!Host().IsReady()) {
        state.SkipWithError("the benchmark script did not run");
        return;
    }
    bool ok = true;
    double getterSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        getterSeconds += LoopSeconds("getterLoop()", ok);
        bareSeconds += LoopSeconds("bareLoop()", ok);
    }
    if (!ok) {
        state.SkipWithError("a loop failed");
        return;
    }
    const double calls = static_cast<double>(state.iterations()) * kCallsPerLoop;
    gFigures.getterNs = getterSeconds * 1e9 / calls;
    gFigures.bareNs = bareSeconds * 1e9 / calls;
}
BENCHMARK(LuaGetterAgainstBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
