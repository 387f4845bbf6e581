// TPlayerScriptService: forwards the shell's calls to the script commands and the Lua host.
#include "script/commands/TPlayerScriptService.h"

#include "data/game/TBrelloquinGame.h"
#include "script/commands/PlayerCommands.h"
#include "script/lua/TLuaHost.h"


// The leading :: calls the free function of the same name with a pointer to the game, not this
// member.
void TPlayerScriptService::InitPlayerCommands(TBrelloquinGame& game)
{
    ::InitPlayerCommands(&game);
}

void TPlayerScriptService::ShutdownPlayerCommands()
{
    ::ShutdownPlayerCommands();
}

bool TPlayerScriptService::RunString(const wxString& script)
{
    return TLuaHost::RunString(script);
}

void TPlayerScriptService::SetObjectGlobal(const char* name, const TBrelloquinObject& object)
{
    // Without a Lua state the call does nothing.
    if (TLuaHost::GetState())
        TLuaHost::SetObjectGlobal(name, object);
}
