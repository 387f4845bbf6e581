// CommandRegistry: the process-wide machinery of the script commands: start-up and shutdown,
// the registry of command syntaxes by name, the command queue, and command strings (Lua text
// whose commands are labelled and grouped in the queue).
#pragma once

#include "script/commands/TArgSyntax.h"
#include "script/commands/TCommandQueue.h"

#include <functional>
#include <memory>

class TBrelloquin;

// The Lua state with its globals (and the object commands), object paths, the queue.
void InitScriptCommands(TBrelloquin* database);
// The queue, then the registry, then the Lua state.
void ShutdownScriptCommands();

// Enters the syntax under the name; a null syntax or a name already registered (logged) is
// refused and the syntax given is dropped.
bool RegisterCommandSyntax(const wxString& name, std::unique_ptr<TArgSyntax> syntax);
// The syntax registered under the name, or null.
const TArgSyntax* FindCommandSyntax(const wxString& name);
void ClearCommandRegistry();

// The queue between start-up and shutdown; null outside.
TCommandQueue* GetCommandQueue();

// Called after every undo, redo and command string; none by default.
void SetCommandsChangedCallback(std::function<void()> callback);
void NotifyCommandsChanged();

// Runs Lua text that calls commands. The commands it queued: the last gets the marker, the
// text and the label. The command return value goes to returnValue when given.
bool ExecuteCommandString(const wxString& text, TArgValue* returnValue, int marker, const wxString& label);
// Ends the group opened by the last command string run with the group-start marker.
void CloseCommandGroup();
