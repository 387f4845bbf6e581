// TScriptService: what the shell needs of the script layer: the script commands registered for
// the game database, script text run in the one Lua state, and both shut down at exit. The script
// layer installs its implementation at start; until one is installed the shell calls nothing.
#pragma once

#include "engine/scene/TServiceSlot.h"

#include <wx/string.h>

class TBrelloquinGame;
class TBrelloquinObject;

class TScriptService : public TServiceSlot<TScriptService>
{
public:
    virtual ~TScriptService() = default;

    // Registers the script commands and opens the Lua state for the game database.
    virtual void InitPlayerCommands(TBrelloquinGame& game) = 0;
    // Shuts the script commands and the Lua state down; the game database still exists.
    virtual void ShutdownPlayerCommands() = 0;
    // Runs script text in the Lua state; false when it failed (the failure is logged).
    virtual bool RunString(const wxString& script) = 0;
    // Sets a Lua global to the object value of a handle (an empty handle gives the empty object);
    // nothing while the Lua state is closed.
    virtual void SetObjectGlobal(const char* name, const TBrelloquinObject& object) = 0;
};
