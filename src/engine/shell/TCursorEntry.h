// TCursorEntry: one cursor of the game (a Cursors object) as the cursor manager keeps it: its two
// animations, which of them is its look, and the command buttons that choose it.
#pragma once

#include "data/model/TBrelloquinObject.h"

#include <vector>

class TCursorEntry
{
public:
    explicit TCursorEntry(const TBrelloquinObject& cursor);
    TCursorEntry(const TCursorEntry&) = delete;
    TCursorEntry& operator=(const TCursorEntry&) = delete;
    // Gives both animations back to the animation list.
    ~TCursorEntry();

    const TBrelloquinObject& GetActiveAnimation() const { return fActiveAnimation; }
    const TBrelloquinObject& GetInactiveAnimation() const { return fInactiveAnimation; }
    bool IsActiveState() const { return fActiveState; }
    void SetActiveState(bool active) { fActiveState = active; }
    int GetCursorId() const { return fCursorId; }
    void AddCommand(int buttonId) { fCommandIds.push_back(buttonId); }
    bool HasCommand(int buttonId) const;

private:
    TBrelloquinObject fActiveAnimation;
    TBrelloquinObject fInactiveAnimation;
    bool fActiveState = false;
    // Object ids of the Buttons objects whose ButtonCursor is this cursor.
    std::vector<int> fCommandIds;
    int fCursorId;
};
