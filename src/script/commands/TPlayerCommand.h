// TPlayerCommand: one call of a script command: its parsed arguments, what it does, and the fields
// by which the command queue labels and groups it. A command object lives for one Lua call unless
// the queue takes it (only commands that can be undone go there).
#pragma once

#include "script/commands/TArgParser.h"

#include <wx/string.h>

class TPlayerCommand
{
public:
    // Where a command stands in a group of the queue.
    enum TGroupMarker { eSingle = 0, eGroupStart = 1, eGroupEnd = 2 };

    virtual ~TPlayerCommand() = default;

    virtual bool CanUndo() const { return false; }
    // Takes the parsed arguments into the command's members and calls Do.
    virtual bool Execute() = 0;
    // Performs the command and fills the command return value (the Lua entry pushes it once
    // the command object is gone).
    virtual bool Do() = 0;
    virtual bool Undo() { return false; }

    // Reads the call's arguments on the stack of L, the thread that called.
    bool ParseArguments(lua_State* L, const TArgSyntax& syntax) { return fParser.Parse(L, syntax); }
    TArgParser& GetParser() { return fParser; }

    const wxString& GetCommandText() const { return fCommandText; }
    void SetCommandText(const wxString& text) { fCommandText = text; }
    const wxString& GetLabel() const { return fLabel; }
    void SetLabel(const wxString& label) { fLabel = label; }
    int GetGroupMarker() const { return fGroupMarker; }
    void SetGroupMarker(int marker) { fGroupMarker = marker; }

protected:
    TArgParser fParser;

private:
    wxString fCommandText;
    wxString fLabel;
    int fGroupMarker = eSingle;
};
