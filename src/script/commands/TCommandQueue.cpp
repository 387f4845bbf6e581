// TCommandQueue: undo and redo by single commands and by groups.
#include "script/commands/TCommandQueue.h"

#include "script/commands/CommandRegistry.h"

#include <wx/log.h>

// The queue takes ownership of the command. Dropping the redo tail first makes a push after undos
// discard the undone entries: with 5 entries and fCurrent 2, entries 3 and 4 are deleted, the new
// one lands at 3 and fCurrent becomes 3.
void TCommandQueue::Push(TPlayerCommand* command)
{
    DropRedoTail();
    fEntries.emplace_back(command);
    ++fCurrent;
}

bool TCommandQueue::Undo()
{
    if (fCurrent < 0) {
        wxLogInfo("No command to undo in queue.");
        return false;
    }
    bool result = true;
    // When the current entry ends a group, entries are undone backwards until one marked
    // eGroupStart has been undone or the queue's start is reached; otherwise only the current
    // entry is undone.
    if (fEntries[fCurrent]->GetGroupMarker() == TPlayerCommand::eGroupEnd) {
        while (fCurrent >= 0) {
            TPlayerCommand& command = *fEntries[fCurrent];
            // The call comes before && so a failure never skips undoing the group's remaining
            // commands; the result only records it.
            result = command.Undo() && result;
            --fCurrent;
            if (command.GetGroupMarker() == TPlayerCommand::eGroupStart)
                break;
        }
    } else {
        result = fEntries[fCurrent]->Undo();
        --fCurrent;
    }
    NotifyCommandsChanged();
    return result;
}

bool TCommandQueue::Redo()
{
    if (static_cast<size_t>(fCurrent + 1) >= fEntries.size()) {
        wxLogInfo("No command to redo in queue.");
        return false;
    }
    bool result = true;
    // A group is redone forward from its start entry through its eGroupEnd entry, calling Do on
    // each again.
    if (fEntries[fCurrent + 1]->GetGroupMarker() == TPlayerCommand::eGroupStart) {
        while (static_cast<size_t>(fCurrent + 1) < fEntries.size()) {
            TPlayerCommand& command = *fEntries[fCurrent + 1];
            result = command.Do() && result;
            ++fCurrent;
            if (command.GetGroupMarker() == TPlayerCommand::eGroupEnd)
                break;
        }
    } else {
        result = fEntries[fCurrent + 1]->Do();
        ++fCurrent;
    }
    NotifyCommandsChanged();
    return result;
}

bool TCommandQueue::Remove(size_t index)
{
    if (index >= fEntries.size())
        return false;
    fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(index));
    // An erase at or before the current entry shifts it down one place, so fCurrent follows it;
    // erasing the current entry makes the previous one current.
    if (fCurrent >= static_cast<int>(index))
        --fCurrent;
    return true;
}

void TCommandQueue::DropRedoTail()
{
    while (static_cast<size_t>(fCurrent + 1) < fEntries.size())
        Remove(static_cast<size_t>(fCurrent + 1));
}

void TCommandQueue::Clear()
{
    fEntries.clear();
    fCurrent = -1;
}

TPlayerCommand* TCommandQueue::GetCommand(size_t index) const
{
    return index < fEntries.size() ? fEntries[index].get() : nullptr;
}

wxString TCommandQueue::NameAt(size_t index) const
{
    if (index < fEntries.size())
        return fEntries[index]->GetCommandText();
    wxLogWarning("Command-queue index out of bounds");
    return "NA";
}

bool TCommandQueue::IsGroupOpen() const
{
    // The newest entry that is not eSingle decides: a group start means a group is still open; an
    // end, or no marked entry at all, means none.
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it)
        if ((*it)->GetGroupMarker() != TPlayerCommand::eSingle)
            return (*it)->GetGroupMarker() == TPlayerCommand::eGroupStart;
    return false;
}
