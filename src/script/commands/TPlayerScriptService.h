// TPlayerScriptService: the script layer as the shell sees it: the player's script commands and
// the Lua state over the game database, and script text run in that state.
#pragma once

#include "engine/shell/TScriptService.h"

class TPlayerScriptService : public TScriptService
{
public:
    void InitPlayerCommands(TBrelloquinGame& game) override;
    void ShutdownPlayerCommands() override;
    bool RunString(const wxString& script) override;
    void SetObjectGlobal(const char* name, const TBrelloquinObject& object) override;
};
