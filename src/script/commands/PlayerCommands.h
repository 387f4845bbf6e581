// PlayerCommands: the six script commands of the player as Lua globals with their syntaxes:
// startAction, stopAction, startAnimation, stopAnimation ("BrqPlayerCmds") and getObject,
// getTime ("BrqObjectCmds"), and the road of every call from Lua through a command object.
#pragma once

#include "script/commands/TPlayerCommand.h"

#include <lua.hpp>

class TBrelloquin;

// The framework's start-up, then the four player commands.
void InitPlayerCommands(TBrelloquin* database);
void ShutdownPlayerCommands();
// getObject and getTime, and the start of getTime's clock: part of the Lua state's build.
void RegisterObjectCommands(lua_State* L);

class TStartActionCommand : public TPlayerCommand
{
public:
    static constexpr const char* kName = "startAction";
    bool Execute() override;
    bool Do() override;

private:
    TBrelloquinObject fObject;
};

class TStopActionCommand : public TPlayerCommand
{
public:
    static constexpr const char* kName = "stopAction";
    bool Execute() override;
    bool Do() override;

private:
    TBrelloquinObject fObject;
};

class TStartAnimationCommand : public TPlayerCommand
{
public:
    static constexpr const char* kName = "startAnimation";
    bool Execute() override;
    bool Do() override;

private:
    TBrelloquinObject fObject;
    bool fReverse = false;
};

class TStopAnimationCommand : public TPlayerCommand
{
public:
    static constexpr const char* kName = "stopAnimation";
    bool Execute() override;
    bool Do() override;

private:
    TBrelloquinObject fObject;
};

class TGetObjectCommand : public TPlayerCommand
{
public:
    static constexpr const char* kName = "getObject";
    bool Execute() override;
    bool Do() override;

private:
    wxString fPath;
};

class TGetTimeCommand : public TPlayerCommand
{
public:
    static constexpr const char* kName = "getTime";
    bool Execute() override { return Do(); }
    bool Do() override;
};
