// TCommandQueue: the undo/redo history of executed commands, grouped by the commands' markers
// (a group runs from a command marked as its start to one marked as its end).
#pragma once

#include "script/commands/TPlayerCommand.h"

#include <memory>
#include <vector>

class TCommandQueue
{
public:
    // Drops the redo tail, then takes the command (executed already).
    void Push(TPlayerCommand* command);
    // Undoes the current command, or its whole group when it ends one; false when there is
    // nothing to undo or a command failed.
    bool Undo();
    bool Redo();
    bool Remove(size_t index);
    void DropRedoTail();
    void Clear();

    int GetCount() const { return static_cast<int>(fEntries.size()); }
    // The command at the index, or null.
    TPlayerCommand* GetCommand(size_t index) const;
    // The current index + 1: how many entries are done.
    int GetPosition() const { return fCurrent + 1; }
    // The command text of the entry; "NA" (logged) outside the queue.
    wxString NameAt(size_t index) const;
    bool IsGroupOpen() const;

private:
    // The last executed entry that is not undone; -1 for none.
    int fCurrent = -1;
    std::vector<std::unique_ptr<TPlayerCommand>> fEntries;
};
