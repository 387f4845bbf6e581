// ScriptCommandEntry: the road of every script-command call from Lua, and the registration of a
// command class as a Lua global with its syntax.
//
// A Lua error unwinds with longjmp and runs no C++ destructor. The C++ part of a call therefore
// runs in a function of its own that has destroyed the command object, its parser and its values
// when it returns; only then does the entry raise an error or push the result (from the
// process-wide return value).
#pragma once

#include "script/commands/CommandRegistry.h"
#include "script/commands/TPlayerCommand.h"
#include "script/lua/TLuaHost.h"

#include <lua.hpp>
#include <wx/log.h>

#include <memory>

namespace ScriptCommandEntry {

enum class TCallEnd { eResults, eNoSyntax, eInvalidSyntax, eRaise, eFailed };

struct TCallResult
{
    TCallEnd end;
    TArgParser::TLuaRaise raise;
};

template <class TCommand>
TCallResult RunCall(lua_State* L)
{
    auto command = std::make_unique<TCommand>();
    const TArgSyntax* syntax = FindCommandSyntax(TCommand::kName);
    if (!syntax) {
        wxLogError("No syntax defined for command %s", TCommand::kName);
        return {TCallEnd::eNoSyntax, {}};
    }
    ResetCommandReturnValue();
    if (!command->ParseArguments(L, *syntax)) {
        const TArgParser::TLuaRaise raise = command->GetParser().GetLuaRaise();
        return {raise.kind == TArgParser::TLuaRaise::eNone ? TCallEnd::eInvalidSyntax : TCallEnd::eRaise, raise};
    }
    if (!command->Execute())
        return {TCallEnd::eFailed, {}};
    if (TCommandQueue* queue = GetCommandQueue(); queue && command->CanUndo())
        queue->Push(command.release());
    return {TCallEnd::eResults, {}};
}

// Pushes the command return value on the calling thread; the number of results.
inline int PushReturnValue(lua_State* L)
{
    const int before = lua_gettop(L);
    GetCommandReturnValue().PushToLua(L);
    return lua_gettop(L) - before;
}

// Every call works on the thread that made it (a coroutine has a stack of its own).
template <class TCommand>
int CommandEntry(lua_State* L)
{
    TLuaHost::CheckTime(L);
    const TCallResult result = RunCall<TCommand>(L);
    switch (result.end) {
    case TCallEnd::eResults: return PushReturnValue(L);
    case TCallEnd::eNoSyntax: return 0;
    case TCallEnd::eInvalidSyntax: return luaL_error(L, "Invalid syntax for command %s", TCommand::kName);
    case TCallEnd::eFailed: return luaL_error(L, "Failed to execute command %s", TCommand::kName);
    case TCallEnd::eRaise: break;
    }
    switch (result.raise.kind) {
    case TArgParser::TLuaRaise::eTypeError: return luaL_typerror(L, result.raise.index, result.raise.text);
    case TArgParser::TLuaRaise::eArgError: return luaL_argerror(L, result.raise.index, result.raise.text);
    default: return lua_error(L);
    }
}

} // namespace ScriptCommandEntry

// The command's Lua global, then its syntax. The global is set again for every new Lua state;
// the syntax stays registered from the first registration to the shutdown.
template <class TCommand>
void RegisterScriptCommand(lua_State* L, std::unique_ptr<TArgSyntax> (*build)(), const char* group)
{
    lua_pushcfunction(L, &ScriptCommandEntry::CommandEntry<TCommand>);
    lua_setglobal(L, TCommand::kName);
    if (FindCommandSyntax(TCommand::kName))
        return;
    std::unique_ptr<TArgSyntax> syntax = build();
    syntax->SetNameAndGroup(TCommand::kName, group);
    RegisterCommandSyntax(TCommand::kName, std::move(syntax));
}

