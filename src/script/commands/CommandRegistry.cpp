// CommandRegistry: start-up, shutdown, the syntax registry, command strings and groups.
#include "script/commands/CommandRegistry.h"

#include "script/lua/TLuaHost.h"
#include "script/lua/TObjectPath.h"

#include <wx/log.h>

#include <map>

namespace {

std::map<wxString, std::unique_ptr<TArgSyntax>>& Registry()
{
    // A function-local static is built on first use, so the map exists whenever the first
    // registration runs, whatever the order of initialisation.
    static std::map<wxString, std::unique_ptr<TArgSyntax>> registry;
    return registry;
}

std::unique_ptr<TCommandQueue> gQueue;
std::function<void()> gChanged;

} // namespace

void InitScriptCommands(TBrelloquin* database)
{
    TLuaHost::Init(database, true);
    TObjectPath::SetDatabase(database);
    gQueue = std::make_unique<TCommandQueue>();
}

void ShutdownScriptCommands()
{
    // The queued commands go first, while the registry syntaxes and the Lua state their parsers
    // point at still exist.
    gQueue.reset();
    ClearCommandRegistry();
    // The return value may hold an object of the database, which goes next.
    ResetCommandReturnValue();
    TLuaHost::Close();
}

bool RegisterCommandSyntax(const wxString& name, std::unique_ptr<TArgSyntax> syntax)
{
    if (!syntax)
        return false;
    auto& registry = Registry();
    // A duplicate keeps the first syntax; the one passed in is destroyed when its unique_ptr goes
    // out of scope.
    if (registry.count(name)) {
        wxLogError("Command \"%s\" already defined.", name);
        return false;
    }
    registry.emplace(name, std::move(syntax));
    return true;
}

const TArgSyntax* FindCommandSyntax(const wxString& name)
{
    const auto& registry = Registry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second.get();
}

void ClearCommandRegistry()
{
    Registry().clear();
}

TCommandQueue* GetCommandQueue()
{
    return gQueue.get();
}

void SetCommandsChangedCallback(std::function<void()> callback)
{
    gChanged = std::move(callback);
}

void NotifyCommandsChanged()
{
    if (gChanged)
        gChanged();
}

bool ExecuteCommandString(const wxString& text, TArgValue* returnValue, int marker, const wxString& label)
{
    // This is the queue length before the run; a larger length afterwards means the text queued
    // commands. Without a queue it is 0 and nothing gets labelled.
    const int before = gQueue ? gQueue->GetPosition() : 0;
    wxString error;
    const bool ok = TLuaHost::RunString(text, error);
    if (!ok) {
        wxLogError("%s", error);
        wxLogError("Command string: %s", text);
    } else {
        if (returnValue)
            returnValue->Assign(GetCommandReturnValue());
        // Only the last command queued by this text is labelled; earlier ones from the same run
        // keep their own marker, text and label.
        if (gQueue && gQueue->GetPosition() > before) {
            TPlayerCommand& last = *gQueue->GetCommand(static_cast<size_t>(gQueue->GetPosition() - 1));
            last.SetGroupMarker(marker);
            last.SetCommandText(text);
            last.SetLabel(label);
        }
    }
    // Listeners are told of failed runs too.
    NotifyCommandsChanged();
    return ok;
}

void CloseCommandGroup()
{
    if (!gQueue)
        return;
    const int n = gQueue->GetPosition();
    if (n == 0)
        return;
    TPlayerCommand& last = *gQueue->GetCommand(static_cast<size_t>(n - 1));
    // A group whose start is also its last command holds one command, so it becomes a single
    // command.
    if (last.GetGroupMarker() == TPlayerCommand::eGroupStart) {
        last.SetGroupMarker(TPlayerCommand::eSingle);
        return;
    }
    // Scans back for a group start; if none is found, the last command stays as it is.
    for (int i = n - 2; i >= 0; --i) {
        if (gQueue->GetCommand(static_cast<size_t>(i))->GetGroupMarker() == TPlayerCommand::eGroupStart) {
            last.SetGroupMarker(TPlayerCommand::eGroupEnd);
            return;
        }
    }
}
