// LuaTestGame: the fixture of the script tests: a small game built through the object model (two
// scenes with objects, a character, a value, a condition, a particle with float fields), the Lua
// host started on it with its print hooks, a manual clock and a log capture.
#pragma once

#include "../../ScopedClock.h"
#include "../../ScopedLogCapture.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "script/lua/TLuaHost.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace luatest {

class TLuaTestGame : public TBrelloquinGame
{
public:
    TLuaTestGame()
    {
        // Other databases of the process share the field registry; this one registers it again.
        RegisterSchema(kCurrentVersion, kCurrentVersion);
        InitNewGame();
    }

    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        GetGameObject(game);
        return game;
    }

    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId, const wxString& name)
    {
        TBrelloquinObject object;
        CreateObject(object, tableId, parent, fieldId);
        object.SetName(name);
        return object;
    }

    // The game file's folder is where dofile and loadfile look.
    void SetGameFile(const wxString& path) { fFilePath = wxFileName(path); }
};

// Lua's own libraries on a state of their own, to compare the host's functions with. Show gives
// every result of a call (or of an expression) as one text: the count, a colon and the results
// through tostring joined by "|".
class TPlainLua
{
public:
    static constexpr const char* kShow = "function show(...) local t = {} for i = 1, select('#', ...) do "
                                         "t[i] = tostring((select(i, ...))) end return select('#', ...) .. ':' .. "
                                         "table.concat(t, '|') end";

    TPlainLua()
        : fState(luaL_newstate())
    {
        if (!fState)
            return;
        luaL_openlibs(fState);
        fReady = luaL_dostring(fState, kShow) == 0;
    }
    ~TPlainLua()
    {
        if (fState)
            lua_close(fState);
    }
    TPlainLua(const TPlainLua&) = delete;
    TPlainLua& operator=(const TPlainLua&) = delete;

    bool IsReady() const { return fReady; }
    // Runs script text (helper functions for the calls); false when it fails.
    bool Run(const std::string& text)
    {
        const bool ok = luaL_dostring(fState, text.c_str()) == 0;
        lua_settop(fState, 0);
        return ok;
    }

    // The shown results of the call; "<error> " and the message when it raises.
    std::string Show(const std::string& call)
    {
        const bool ok = luaL_dostring(fState, ("return show(" + call + ")").c_str()) == 0;
        const char* text = lua_tostring(fState, -1);
        const std::string result = (ok ? "" : "<error> ") + std::string(text ? text : "");
        lua_settop(fState, 0);
        return result;
    }

private:
    lua_State* fState;
    bool fReady = false;
};

class LuaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game = fGame.Game();
        kitchen = fGame.Create(eScenes, game, XN_GameSceneLinks, "Kitchen");
        hall = fGame.Create(eScenes, game, XN_GameSceneLinks, "Hall");
        door = fGame.Create(eObjects, kitchen, XN_SceneObjects, "Door");
        table = fGame.Create(eObjects, kitchen, XN_SceneObjects, "Big Table.[1");
        hero = fGame.Create(eCharacters, game, XN_GameCharacterLinks, "Hero");
        value = fGame.Create(eValues, kitchen, XN_SceneValues, "Counter");
        condition = fGame.Create(eConditions, kitchen, XN_SceneConditions, "DoorOpen");
        const TBrelloquinObject container = fGame.Create(eParticleContainers, game, XN_GameParticleContainerLinks, "Smoke");
        particle = fGame.Create(eParticles, container, XN_ParticleContainerParticles, "Puff");
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        ASSERT_TRUE(Run("kitchen = game:getObject('.GameSceneLinks[Kitchen]')\n"
                        "hall = game:getObject('.GameSceneLinks[Hall]')\n"
                        "door = kitchen:getObject('.SceneObjects[Door]')\n"
                        "hero = game:getObject('.GameCharacterLinks[Hero]')\n"
                        "value = kitchen:getObject('.SceneValues[Counter]')\n"
                        "condition = kitchen:getObject('.SceneConditions[DoorOpen]')\n"
                        "particle = game:getObject('.GameParticleContainerLinks[Smoke].ParticleContainerParticles[Puff]')"));
        log.Clear();
    }

    void TearDown() override
    {
        TLuaHost::Close();
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
    }

    static bool Run(const char* script) { return TLuaHost::RunString(wxString::FromUTF8(script)); }

    // The value of a Lua expression through tostring, as UTF-8; "<error>" when it fails.
    static std::string Eval(const std::string& expression)
    {
        if (!Run(("evalResult = tostring(" + expression + ")").c_str()))
            return "<error>";
        lua_State* L = TLuaHost::GetState();
        lua_getglobal(L, "evalResult");
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        const std::string result = text ? std::string(text, length) : std::string("<none>");
        lua_pop(L, 1);
        return result;
    }

    // The messages logged at exactly the level.
    std::vector<wxString> Messages(wxLogLevel level) const
    {
        std::vector<wxString> texts;
        for (const auto& entry : log.Entries())
            if (entry.level == level)
                texts.push_back(entry.text);
        return texts;
    }

    ScopedClock clock;
    TLuaTestGame fGame;
    ScopedLogCapture log;
    TBrelloquinObject game, kitchen, hall, door, table, hero, value, condition, particle;
};

} // namespace luatest
